#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/dynamic/user/user_data.hpp"
#include "core/data/static/resource_static_data.hpp"
#include "game/level/bot_difficult.hpp"

namespace vinto::game {

struct GameParamsStaticData;

/// The game's player record: the framework's name and inventory plus level, attempts, first-start
/// time, rate-us schedule, the skins worn and the adaptive bot difficulty counters. Every setter
/// raises UserDataChangedEvent only when the value changes. Skin identifiers may be unset
/// (none), which differs from the empty identifier. Stored after the base members, in order:
/// `_currentLevelIndex`, `_attemptsCount`, `_registrationTime`, `_rateUsShowTime`,
/// `_skinResourceIdent`, `_textSkinResourceIdent` (unset written as ""), `_botDifficultCount`.
class GameUserData : public core::Data::Dynamic::User::UserData {
  public:
    [[nodiscard]] int CurrentLevelIndex() const { return _currentLevelIndex; }
    /// A different value is stored clamped to at least 0.
    void SetCurrentLevelIndex(int value);
    [[nodiscard]] int AttemptsCount() const { return _attemptsCount; }
    /// A different value is stored clamped to at least 0.
    void SetAttemptsCount(int value);
    /// Epoch seconds of the first start.
    [[nodiscard]] std::uint32_t RegistrationTime() const { return _registrationTime; }
    void SetRegistrationTime(std::uint32_t value);
    /// Epoch second from which rate-us may show, or a RateUsShowTimeConstants value.
    [[nodiscard]] int RateUsShowTime() const { return _rateUsShowTime; }
    void SetRateUsShowTime(int value);

    [[nodiscard]] const std::optional<std::string>& SkinResourceIdent() const {
        return _skinResourceIdent;
    }
    void SetSkinResourceIdent(const std::string& value);
    [[nodiscard]] const std::optional<std::string>& TextSkinResourceIdent() const {
        return _textSkinResourceIdent;
    }
    void SetTextSkinResourceIdent(const std::string& value);
    /// The catalogue's resource of the worn skin; none when unset or unknown.
    [[nodiscard]] const core::Data::Static::ResourceStaticData* SkinResourceStaticData() const;
    [[nodiscard]] const core::Data::Static::ResourceStaticData* TextSkinResourceStaticData() const;

    /// One counter per difficulty (Easy, Normal, Hard); empty while unset.
    [[nodiscard]] const std::vector<int>& BotDifficultCount() const { return _botDifficultCount; }
    void SetBotDifficultCount(std::vector<int> value);
    /// The counter of one difficulty; throws std::out_of_range when the list has none for it.
    [[nodiscard]] int GetBotDifficultCount(Level::BotDifficult botDifficult) const;
    /// Stores the counter without raising any event; throws std::out_of_range as above.
    void SetBotDifficultCount(Level::BotDifficult botDifficult, int value);
    /// Moves the counters after a match: a win (delta >= 1) spends BotCountOnWin steps upward
    /// from Easy, a loss BotCountOnLose steps downward from Hard. Negative counters never move;
    /// a counter stops at MaxBotsCount going up and at 0 going down. Raises one change event.
    void UpdateBotDifficultCount(int delta);
    void UpdateBotDifficultCount(int delta, const GameParamsStaticData& params);

    /// Attempts divided by ProgressStepsCount, rounded down (0 when the step count is not
    /// positive).
    [[nodiscard]] int Progress() const;

    void WriteJson(core::Data::Dynamic::Json& object) const override;
    void ReadJson(const core::Data::Dynamic::Json& object) override;

  private:
    int _currentLevelIndex = 0;
    int _attemptsCount = 0;
    std::uint32_t _registrationTime = 0;
    int _rateUsShowTime = 0;
    std::optional<std::string> _skinResourceIdent;
    std::optional<std::string> _textSkinResourceIdent;
    std::vector<int> _botDifficultCount;
};

}  // namespace vinto::game
