/*
 * Turns each place the match director gives into a text line and holds the lines until TakeLines
 * collects them.
 */
#include "app/match_eliminations.hpp"

#include "app/bots_only.hpp"
#include "game/level/bot_controller.hpp"
#include "game/level/character.hpp"
#include "game/match/place_data.hpp"

namespace hexfall {

// The handler writes to _lines, which is declared before _places and so is built first and
// destroyed last.
MatchEliminations::MatchEliminations(engine::Engine& engine)
    : _places(engine, [this](vinto::game::Level::Character& character,
                             const vinto::game::Data::PlaceData& place) {
          std::string who = "You";
          if (!place.IsGod) {
              const auto* bot =
                  character.GetGameObject().GetComponent<vinto::game::Level::BotController>();
              // A character without a BotController is reported as Easy instead of reading through
              // null.
              who = DifficultyName(bot ? bot->Difficult : vinto::game::Level::BotDifficult::Easy);
          }
          // One is added for display: a stored Place of 0 is printed as 1.
          _lines.push_back(EliminationLine(place.Place + 1, who, _places.MatchTime(), place.Name));
      }) {}

std::vector<std::string> MatchEliminations::TakeLines() {
    // The exchange leaves _lines empty, so no line is handed out twice.
    return std::exchange(_lines, {});
}

}  // namespace hexfall
