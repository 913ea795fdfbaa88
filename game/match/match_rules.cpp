/*
 * Keeps the standings of one match, with characters known only by seat index. Reset comes first,
 * then one Seat call per character, then CloseSeating; until that call nobody can win by being the
 * last one left. Eliminate hands out places from the back, and DecideByStanding gives the next one
 * to the sole seat still in play. Once the match is decided, further falls change nothing.
 */
#include "game/match/match_rules.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vinto::game::match {

void MatchRules::Reset(int places) {
    _places = std::max(1, places);
    _seats.clear();
    _inPlay = 0;
    _seatingClosed = false;
    _decided = false;
    _winner.reset();
    _playStart.reset();
    _given.clear();
}

int MatchRules::Seat(SeatKind kind) {
    if (Seated() >= _places)
        throw std::logic_error("MatchRules: all " + std::to_string(_places) + " places are taken");
    _seats.push_back({kind, true});
    ++_inPlay;
    return Seated() - 1;
}

// An unknown seat such as -1 counts as a bot, so it is never mistaken for the player.
SeatKind MatchRules::KindOf(int seat) const {
    return seat >= 0 && seat < Seated() ? _seats[static_cast<std::size_t>(seat)].kind
                                        : SeatKind::Bot;
}

bool MatchRules::InPlay(int seat) const {
    return seat >= 0 && seat < Seated() && _seats[static_cast<std::size_t>(seat)].inPlay;
}

void MatchRules::CloseSeating() {
    if (_seatingClosed)
        return;
    _seatingClosed = true;
    std::vector<MatchPlace> given;
    DecideByStanding(0.0, given);
}

// Only the first call sets the start; places given before it carry time 0.
void MatchRules::BeginPlay(double now) {
    if (_playStart)
        return;
    _playStart = now;
    OnPlayBegan.Invoke(now);
}

double MatchRules::SincePlayBegan(double now) const {
    return _playStart ? now - *_playStart : 0.0;
}

std::optional<MatchPlace> MatchRules::PlaceOf(int seat) const {
    for (const MatchPlace& place : _given)
        if (place.seat == seat)
            return place;
    return std::nullopt;
}

MatchPlace MatchRules::Give(int seat, bool standing, double now) {
    MatchPlace place;
    place.seat = seat;
    // With 4 places the falls get 3, 2 and 1, and the winner 0.
    place.place = std::max(0, _places - static_cast<int>(_given.size()) - 1);
    place.standing = standing;
    place.time = SincePlayBegan(now);
    // The winner stays on the floor: still in play, but out of reach of any later fall.
    if (!standing) {
        _seats[static_cast<std::size_t>(seat)].inPlay = false;
        --_inPlay;
    }
    _given.push_back(place);
    return place;
}

void MatchRules::DecideByStanding(double now, std::vector<MatchPlace>& given) {
    // A match with one place is not won at once by its only seat; it ends when that seat falls.
    if (_decided || !_seatingClosed || _inPlay != 1 || _places < 2)
        return;
    const auto standing = std::find_if(_seats.begin(), _seats.end(),
                                       [](const SeatState& seat) { return seat.inPlay; });
    const int seat = static_cast<int>(standing - _seats.begin());
    given.push_back(Give(seat, true, now));
    _decided = true;
    _winner = seat;
    OnPlace.Invoke(given.back());
}

std::vector<MatchPlace> MatchRules::Eliminate(int seat, double now) {
    std::vector<MatchPlace> given;
    if (_decided || !InPlay(seat))
        return given;
    given.push_back(Give(seat, false, now));
    // Set before OnPlace fires, so listeners already see the match as decided.
    if (_inPlay == 0)
        _decided = true;
    OnPlace.Invoke(given.back());
    // Runs after the fall was announced, so listeners hear of the fall before the win it causes.
    DecideByStanding(now, given);
    return given;
}

}  // namespace vinto::game::match
