#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/event.hpp"

namespace vinto::game::match {

/// Who sits in a seat of the match.
enum class SeatKind : std::uint8_t {
    Player,  ///< the person at this machine (the record's own character)
    Bot,
};

/// One place given: 0 is the winner. `standing` marks the last one left in play, who won by
/// staying; everyone else fell out. `time` is in game seconds since play began (0 before).
struct MatchPlace {
    int seat = 0;
    int place = 0;
    bool standing = false;
    double time = 0.0;
};

/// The rules of one match, with no engine, scene or registry inside: who takes part, who is
/// still in play, the places given as they fall out (from the back), the last one standing and
/// when play began. The match director tells it what happened; whoever keeps the places, the
/// record, the rewards, the printouts or the network listens to what it decides. Reset starts
/// the next match with the same listeners. Main thread.
class MatchRules {
  public:
    /// Raised for every place, in the order given (a fall and the win it decides: both).
    engine::Event<const MatchPlace&> OnPlace;
    /// Raised once per match, when the characters are let go.
    engine::Event<double> OnPlayBegan;

    /// A new match of `places` places (at least 1): nobody seated, play not begun.
    void Reset(int places);
    /// Seats one more participant and returns its seat (0, 1, ...): at most `places` of them.
    int Seat(SeatKind kind);
    /// Everybody has joined: from now on, the one left in play alone wins. A match of one seat
    /// is never won by standing; its only participant just falls out.
    void CloseSeating();
    /// The characters were let go at game time `now`; again in the same match does nothing.
    void BeginPlay(double now);
    /// `seat` fell out at game time `now`: it takes the next place from the back and, when that
    /// leaves one in play with seating closed, so does the winner. A seat already out, one never
    /// seated, and anything after the match was decided are ignored. Returns the places given.
    std::vector<MatchPlace> Eliminate(int seat, double now);

    [[nodiscard]] int Places() const { return _places; }
    [[nodiscard]] int Seated() const { return static_cast<int>(_seats.size()); }
    [[nodiscard]] SeatKind KindOf(int seat) const;
    /// Seated and not fallen out (the winner stays in play).
    [[nodiscard]] bool InPlay(int seat) const;
    [[nodiscard]] int InPlayCount() const { return _inPlay; }
    [[nodiscard]] bool PlayBegan() const { return _playStart.has_value(); }
    /// Game time play began at; 0 before.
    [[nodiscard]] double PlayStart() const { return _playStart.value_or(0.0); }
    /// Game seconds from the start of play to `now`; 0 before play.
    [[nodiscard]] double SincePlayBegan(double now) const;
    /// A winner stands, or the only seat fell out.
    [[nodiscard]] bool Decided() const { return _decided; }
    /// The seat that won by standing, once decided that way.
    [[nodiscard]] std::optional<int> Winner() const { return _winner; }
    /// The places given so far, in order: the first to fall first.
    [[nodiscard]] const std::vector<MatchPlace>& Given() const { return _given; }
    /// The place of `seat`, once given.
    [[nodiscard]] std::optional<MatchPlace> PlaceOf(int seat) const;

  private:
    struct SeatState {
        SeatKind kind = SeatKind::Bot;
        bool inPlay = true;
    };

    MatchPlace Give(int seat, bool standing, double now);
    /// One left in play with seating closed: that one wins.
    void DecideByStanding(double now, std::vector<MatchPlace>& given);

    int _places = 1;
    std::vector<SeatState> _seats;
    int _inPlay = 0;
    bool _seatingClosed = false;
    bool _decided = false;
    std::optional<int> _winner;
    std::optional<double> _playStart;
    std::vector<MatchPlace> _given;
};

}  // namespace vinto::game::match
