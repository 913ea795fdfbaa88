/*
 * Keeps the list of people in a room and answers questions about it. Join checks a hello and
 * appends the peer, and Leave erases it. BeginMatch turns places in the list into seats, which
 * EndMatch clears again. The list order therefore decides both the roster and the seats.
 */
#include "game/net/room.hpp"

#include <algorithm>

namespace vinto::game::net {

bool IsHostToken(const std::string& given, const std::string& secret) {
    if (secret.empty())
        return false;
    // Every byte of the longest token is looked at, whatever differs first.
    unsigned difference = given.size() == secret.size() ? 0u : 1u;
    // Bytes past the end of either text count as zero, so the length check above is what tells
    // "ab" from "ab" followed by a zero byte.
    for (std::size_t i = 0; i < kMaxHostTokenBytes; ++i) {
        const unsigned a = i < given.size() ? static_cast<unsigned char>(given[i]) : 0u;
        const unsigned b = i < secret.size() ? static_cast<unsigned char>(secret[i]) : 0u;
        difference |= a ^ b;
    }
    return difference == 0;
}

Room::Room(std::string build, std::string hostSecret, std::size_t seats)
    : _build(std::move(build)),
      _hostSecret(std::move(hostSecret)),
      _seats(std::clamp<std::size_t>(seats, 1, kMaxSeats)) {
    // IsHostToken compares no more than kMaxHostTokenBytes bytes, so a longer secret is cut to
    // what it can compare.
    if (_hostSecret.size() > kMaxHostTokenBytes)
        _hostSecret.resize(kMaxHostTokenBytes);
}

Message Room::Refuse(RefusalReason reason) const {
    return Refused{reason, kProtocolVersion, _build};
}

Message Room::Join(RoomPeer peer, std::span<const std::uint8_t> packet) {
    // The protocol number is looked at before the full decoding, so that a hello of another
    // protocol is answered with OtherVersion even if it would not decode here.
    if (const auto protocol = HelloProtocol(packet); protocol && *protocol != kProtocolVersion)
        return Refuse(RefusalReason::OtherVersion);
    const auto message = Decode(packet);
    const auto* hello = message ? std::get_if<Hello>(&*message) : nullptr;
    if (!hello)
        return Refuse(RefusalReason::Malformed);
    if (hello->build != _build)
        return Refuse(RefusalReason::OtherVersion);
    if (Find(peer))
        return Refuse(RefusalReason::Malformed);
    if (_people.size() >= _seats)
        return Refuse(RefusalReason::RoomFull);
    Person person;
    person.peer = peer;
    person.nickname = hello->nickname;
    person.skin = hello->skin;
    // A second peer with the right token still gets in, but not as host. When the host leaves
    // nobody is promoted; the next to join with the token hosts.
    person.host = IsHostToken(hello->hostToken, _hostSecret) &&
                  std::none_of(_people.begin(), _people.end(),
                               [](const Person& other) { return other.host; });
    _people.push_back(person);
    return Welcome{static_cast<std::uint8_t>(_people.size() - 1), static_cast<std::uint8_t>(_seats),
                   person.host};
}

void Room::Leave(RoomPeer peer) {
    std::erase_if(_people, [peer](const Person& person) { return person.peer == peer; });
}

bool Room::MayStart(RoomPeer peer) const {
    const Person* person = Find(peer);
    return person && person->host && !_underway;
}

// The pointer leads into the list, so it must not be kept across a Join or Leave.
const Room::Person* Room::Find(RoomPeer peer) const {
    const auto found = std::find_if(_people.begin(), _people.end(),
                                    [peer](const Person& person) { return person.peer == peer; });
    return found == _people.end() ? nullptr : &*found;
}

Roster Room::MakeRoster(std::size_t matchSize) const {
    Roster roster;
    for (const Person& person : _people)
        roster.seats.push_back({true, person.nickname, person.skin});
    // People are never cut to fit: three people with a matchSize of 2 give three seats and no
    // bots.
    while (roster.seats.size() < std::min(matchSize, kMaxSeats))
        roster.seats.push_back({false, "", ""});
    return roster;
}

void Room::BeginMatch() {
    _underway = true;
    // The seat is stored because Leave shifts places: if the first of three leaves, the others
    // still hold seats 1 and 2.
    for (std::size_t i = 0; i < _people.size(); ++i)
        _people[i].seat = static_cast<int>(i);
}

void Room::EndMatch() {
    _underway = false;
    for (Person& person : _people)
        person.seat = -1;
}

const Room::Person* Room::AtSeat(int seat) const {
    // Everyone waiting has seat -1, so without this check a search for -1 would find one of them.
    if (seat < 0)
        return nullptr;
    const auto found = std::find_if(_people.begin(), _people.end(),
                                    [seat](const Person& person) { return person.seat == seat; });
    return found == _people.end() ? nullptr : &*found;
}

}  // namespace vinto::game::net
