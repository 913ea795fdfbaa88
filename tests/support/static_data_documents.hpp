#pragma once

#include <nlohmann/json.hpp>

namespace hexfall::test {

/// The smallest valid framework catalogue: two resources (currency "Gold", skin "Hat"), three
/// chests ("Gift" grants 5 Gold, "Box" costs 100 Gold and 2 Hat, "Store" is a store product) and
/// every required parameter. Tests break one thing in a copy of it.
nlohmann::json MinimalCatalogue();

/// MinimalCatalogue plus the smallest valid game part: three floor layouts ("Big" of 7 tiles,
/// "Small" of 3, "Single" of 1), start platforms for one to 21 players ("Single", "Small",
/// "Small", then "Big"), two levels, two areas, a shop and the game parameters.
nlohmann::json MinimalGameCatalogue();

}  // namespace hexfall::test
