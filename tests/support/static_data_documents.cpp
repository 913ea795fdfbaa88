/*
 * Supplies small JSON catalogues for tests that need static data without the real one.
 * MinimalCatalogue() holds the shared sections, and MinimalGameCatalogue() starts from it and adds
 * the game's own. Entries refer to each other by Ident, such as the Box chest containing Gift, so
 * renaming one means changing its references too.
 */
#include "tests/support/static_data_documents.hpp"

namespace hexfall::test {

// Parses the text anew on every call, so a caller may reshape its document without affecting
// another test. Malformed text makes parse throw.
nlohmann::json MinimalCatalogue() {
    return nlohmann::json::parse(R"({
      "BaseParams": {"UserFirstInitChests": ["Gift"], "IosUserFirstInitChests": [],
                     "AndroidUserFirstInitChests": ["Gift"], "IosAppId": ""},
      "PrivacyParams": {"TermsOfServiceURL": "https://terms", "PrivacyPolicyURL": "https://privacy"},
      "AdsParams": {"IsTest": true, "InterstitialInterval": 60, "InterstitialStartSessionDelay": 30,
                    "ResetInterstitialShowTimeOnRewarded": false, "AdsDisablerResource": "Hat",
                    "AdsDisablerChest": "Store",
                    "Appodeal": {"IosAppkey": "ios", "AndroidAppKey": "android"}},
      "ResourcesStatic": [{"Ident": "Gold", "Type": "Currency"}, {"Ident": "Hat", "Type": "Skin"}],
      "ChestsStatic": [
        {"Ident": "Gift", "Type": "Reward", "Items": [{"Ident": "Gold", "MinAmount": 5, "MaxAmount": 5}]},
        {"Ident": "Box", "Type": "Reward", "PeriodForCollect": 60,
         "Price": [{"Ident": "Gold", "Amount": 100}, {"Type": "Resource", "Ident": "Hat", "Amount": 2}],
         "Items": [{"Type": "Chest", "Ident": "Gift"}, {"Ident": "Hat", "WeightFormula": "1"}]},
        {"Ident": "Store", "Type": "Product", "Price": [{"Type": "Social", "Ident": "sku.store", "Amount": 3}],
         "Items": [{"Ident": "Hat"}]}
      ]
    })");
}

// Adds floors, levels, areas, shop and game parameters that reuse the base idents Hat, Gift, Box
// and Store. Big is a centre cell with its six hexagonal neighbours, while Small includes a
// fractional position. Each level lists as many colours as forms: three in One, four in Two.
nlohmann::json MinimalGameCatalogue() {
    nlohmann::json document = MinimalCatalogue();
    // update() replaces whole top-level keys rather than merging inside them. None of the keys
    // here exists in the base document, so its sections survive. It must run before the loops
    // below, which append to arrays created here; under a misspelt key, push_back would quietly
    // start a new array instead.
    document.update(nlohmann::json::parse(R"({
      "FloorFormConfigs": [
        {"Ident": "Big", "Type": "FloorForm",
         "Positions": [[0, 0], [0, -1], [1, -1], [1, 0], [0, 1], [-1, 1], [-1, 0]]},
        {"Ident": "Small", "Type": "FloorForm", "Positions": [[0, 0], [1, 0], [2.5, -0.5]]},
        {"Ident": "Single", "Type": "FloorForm", "Positions": [[0, 0]]}
      ],
      "FloorColorConfigs": [{"Ident": "Red", "Type": "FloorColor", "CellColor": "Red"},
                            {"Ident": "Blue", "Type": "FloorColor", "CellColor": "Blue"}],
      "StartFloorFormConfigs": ["Single", "Small", "Small"],
      "LevelConfigs": [
        {"Ident": "One", "Type": "Level", "FormConfigs": ["Big", "Big", "Small"],
         "ColorConfigs": ["Red", "Blue", "Red"]},
        {"Ident": "Two", "Type": "Level", "FormConfigs": ["Small", "Big", "Big", "Big"],
         "ColorConfigs": ["Blue", "Red", "Blue", "Red"]}
      ],
      "AreaConfigs": [{"Ident": "Sea", "Type": "Area", "WaterMaterial": "Materials/Water/Sea"},
                      {"Ident": "Lake", "Type": "Area", "DecorTemplate": "", "WaterMaterial": "Materials/Water/Lake"}],
      "ShopData": {"Ident": "Shop", "Type": "Shop", "PlayerSkins": ["Hat"],
                   "PlayerSkinUnlockRandomChest": "Box", "PlayerTextSkins": [],
                   "PlayerTextSkinUnlockRandomChest": null, "FreeMoneyChest": "Gift"},
      "GameParams": {"BaseSkin": "Hat", "BaseTextSkin": "Hat", "OfferChest": "Store",
                     "RatingRewards": ["Gift", "Gift"],
                     "DefaultSkinsFilterByAttemptsCountAndroid": [
                       {"SkinResourceStaticData": "Hat", "AttemptsCount": 5}],
                     "DefaultSkinsFilterByAttemptsCountIos": []}
    })"));
    // A platform for every match of up to the 20 bots of the default bot count.
    for (int players = 4; players <= 21; ++players)
        document["StartFloorFormConfigs"].push_back("Big");
    // And a reward for every place of such a match.
    for (int place = 3; place <= 21; ++place)
        document["GameParams"]["RatingRewards"].push_back("Gift");
    // Both lists now have 21 entries, one player plus 20 bots: 3 start forms plus 18 added, and 2
    // rewards plus 19 added. A larger match needs both loop bounds raised together.
    return document;
}

}  // namespace hexfall::test
