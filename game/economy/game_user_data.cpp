/*
 * Holds the player's saved progress, skins and bot difficulty counters, and carries them to and
 * from JSON. Each setter that raises UserDataChangedEvent stores first, so a listener reading the
 * record back sees the new value. Skin lookups, Progress and the one-argument
 * UpdateBotDifficultCount go through the registered catalogue, so they need it in place; the rest
 * works on the record alone. Reading collects the stored members into locals, lets the base class
 * take its part, and only then assigns.
 */
#include "game/economy/game_user_data.hpp"

#include <algorithm>
#include <stdexcept>

#include "core/managers/game_manager.hpp"
#include "engine/core/log.hpp"
#include "game/economy/game_static_data_container.hpp"

namespace vinto::game {
namespace {

namespace JsonFields = core::Data::Dynamic::JsonFields;

// Looked up afresh on each call and never cached; the catalogue must be registered with the game
// manager before anything here asks for it.
const GameStaticDataContainer& Catalogue() {
    return *core::Managers::GameManager::instance()->GetManager<GameStaticDataContainer>();
}

// An unset identifier gives null without touching the catalogue.
const core::Data::Static::ResourceStaticData* ResourceOf(const std::optional<std::string>& ident) {
    return ident ? Catalogue().GetResourceByIdent(*ident) : nullptr;
}

}  // namespace

void GameUserData::SetCurrentLevelIndex(int value) {
    if (_currentLevelIndex == value)
        return;
    // The clamp keeps the index usable for the catalogue's level lookup, which takes no negative
    // level: -3 on a record at 5 stores 0.
    _currentLevelIndex = std::max(0, value);
    UserDataChangedEvent.Invoke();
}

void GameUserData::SetAttemptsCount(int value) {
    if (_attemptsCount == value)
        return;
    _attemptsCount = std::max(0, value);
    UserDataChangedEvent.Invoke();
}

void GameUserData::SetRegistrationTime(std::uint32_t value) {
    if (_registrationTime == value)
        return;
    _registrationTime = value;
    UserDataChangedEvent.Invoke();
}

void GameUserData::SetRateUsShowTime(int value) {
    if (_rateUsShowTime == value)
        return;
    _rateUsShowTime = value;
    UserDataChangedEvent.Invoke();
}

// An unset identifier compares unequal to every string, so the first call stores its text and
// raises the event whatever that text is.
void GameUserData::SetSkinResourceIdent(const std::string& value) {
    if (_skinResourceIdent == value)
        return;
    _skinResourceIdent = value;
    UserDataChangedEvent.Invoke();
}

void GameUserData::SetTextSkinResourceIdent(const std::string& value) {
    if (_textSkinResourceIdent == value)
        return;
    _textSkinResourceIdent = value;
    UserDataChangedEvent.Invoke();
}

const core::Data::Static::ResourceStaticData* GameUserData::SkinResourceStaticData() const {
    return ResourceOf(_skinResourceIdent);
}

const core::Data::Static::ResourceStaticData* GameUserData::TextSkinResourceStaticData() const {
    return ResourceOf(_textSkinResourceIdent);
}

// The lists are compared whole, so the same counters in another order count as a change.
void GameUserData::SetBotDifficultCount(std::vector<int> value) {
    if (_botDifficultCount == value)
        return;
    _botDifficultCount = std::move(value);
    UserDataChangedEvent.Invoke();
}

int GameUserData::GetBotDifficultCount(Level::BotDifficult botDifficult) const {
    return _botDifficultCount.at(static_cast<std::size_t>(botDifficult));
}

void GameUserData::SetBotDifficultCount(Level::BotDifficult botDifficult, int value) {
    _botDifficultCount.at(static_cast<std::size_t>(botDifficult)) = value;
}

void GameUserData::UpdateBotDifficultCount(int delta) {
    UpdateBotDifficultCount(delta, Catalogue().GameParams);
}

// With a most of 5, BotCountOnWin 3 and counters {4, 1, 0}, a win fills Easy to 5 with one step
// and spends the other two on Normal, giving {5, 3, 0}. With BotCountOnLose 2 and {5, 3, 1}, a
// loss takes Hard to 0 and then Normal to 2. A delta of 0 counts as a loss.
void GameUserData::UpdateBotDifficultCount(int delta, const GameParamsStaticData& params) {
    const int maxBotsCount = params.MaxBotsCount();
    // Only the difficulties the list has counters for; the data always gives all three.
    const std::size_t count = std::min(Level::BOT_DIFFICULTS.size(), _botDifficultCount.size());
    if (delta >= 1) {
        // The budget is shared by all the counters, not granted to each; what is left when none
        // can rise further is dropped.
        int budget = params.BotCountOnWin;
        for (std::size_t d = 0; d < count; ++d) {
            while (budget > 0) {
                int& counter = _botDifficultCount[d];
                // At or above the most bots a match can have, a counter has nothing left to
                // give (a designer may lower the bot counts after players have raised theirs).
                if (counter >= maxBotsCount || counter < 0)
                    break;
                ++counter;
                --budget;
            }
        }
    } else {
        int budget = params.BotCountOnLose;
        // The index is unsigned, so it is tested before it is lowered: the body sees count - 1
        // down to 0, and an empty list gives no pass.
        for (std::size_t d = count; d-- > 0;) {
            while (budget > 0) {
                int& counter = _botDifficultCount[d];
                // This stops at zero and also passes over negative counters, leaving the budget
                // for the next easier difficulty.
                if (counter < 1)
                    break;
                --counter;
                --budget;
            }
        }
    }
    // Raised once after all steps, even when no counter could move.
    UserDataChangedEvent.Invoke();
}

int GameUserData::Progress() const {
    const int steps = Catalogue().GameParams.ProgressStepsCount;
    // Seven attempts with three steps give progress 2; the test keeps a step count of 0 from
    // dividing.
    return steps > 0 ? _attemptsCount / steps : 0;
}

void GameUserData::WriteJson(core::Data::Dynamic::Json& object) const {
    UserData::WriteJson(object);
    object["_currentLevelIndex"] = _currentLevelIndex;
    object["_attemptsCount"] = _attemptsCount;
    object["_registrationTime"] = _registrationTime;
    object["_rateUsShowTime"] = _rateUsShowTime;
    // An unset identifier is written as text, not null, so the member has the same type either
    // way.
    object["_skinResourceIdent"] = _skinResourceIdent.value_or("");
    object["_textSkinResourceIdent"] = _textSkinResourceIdent.value_or("");
    object["_botDifficultCount"] = _botDifficultCount;
}

void GameUserData::ReadJson(const core::Data::Dynamic::Json& object) {
    // Read every member before changing anything, so that a bad member leaves the record as it
    // was; the base part is all-or-nothing on its own.
    // The setters keep both at 0 or above; a stored text is mended the same way.
    auto currentLevelIndex = JsonFields::NotNegative(
        JsonFields::ReadInt(object, "_currentLevelIndex"), "player's _currentLevelIndex");
    auto attemptsCount = JsonFields::NotNegative(JsonFields::ReadInt(object, "_attemptsCount"),
                                                 "player's _attemptsCount");
    auto registrationTime = JsonFields::ReadUInt(object, "_registrationTime");
    auto rateUsShowTime = JsonFields::ReadInt(object, "_rateUsShowTime");
    auto skin = JsonFields::ReadString(object, "_skinResourceIdent");
    auto textSkin = JsonFields::ReadString(object, "_textSkinResourceIdent");
    auto botDifficultCount = JsonFields::ReadIntArray(object, "_botDifficultCount");
    // One counter per difficulty or none (start-up then puts the designer's in); a list of
    // another length would fail the first match that reads a missing counter.
    if (botDifficultCount && !botDifficultCount->empty() &&
        botDifficultCount->size() != Level::BOT_DIFFICULTS.size()) {
        engine::log::Warning("Stored player's _botDifficultCount has " +
                             std::to_string(botDifficultCount->size()) +
                             " counters instead of one per difficulty; not read");
        // Only this list is dropped, and the player's other members are still taken; an empty list
        // passes the test above and is kept.
        botDifficultCount.reset();
    }
    // The base part is the first thing changed; should it throw, none of this class's members has
    // been touched yet. The members below are assigned directly and not through the setters, so
    // this code raises no change event of its own.
    UserData::ReadJson(object);
    JsonFields::Assign(_currentLevelIndex, std::move(currentLevelIndex));
    JsonFields::Assign(_attemptsCount, std::move(attemptsCount));
    JsonFields::Assign(_registrationTime, std::move(registrationTime));
    JsonFields::Assign(_rateUsShowTime, std::move(rateUsShowTime));
    // The target is itself optional, so text is moved in only when some was read; otherwise the
    // earlier identifier, or its unset state, stays.
    if (skin)
        _skinResourceIdent = std::move(*skin);
    if (textSkin)
        _textSkinResourceIdent = std::move(*textSkin);
    JsonFields::Assign(_botDifficultCount, std::move(botDifficultCount));
}

}  // namespace vinto::game
