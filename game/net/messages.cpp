#include "game/net/messages.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/net/wire.hpp"

namespace vinto::game::net {
namespace {

enum class Type : std::uint8_t {
    Hello = 1,
    Welcome = 2,
    Refused = 3,
    DriveStep = 4,
    Roster = 5,
    MatchBegin = 6,
    Phase = 7,
    TilesCrumble = 8,
    PlaceGiven = 9,
    Snapshot = 10,
    StartRequest = 11,
};

void Put(WireWriter& out, Type type) {
    out.U8(static_cast<std::uint8_t>(type));
}

void Write(WireWriter& out, const Hello& hello) {
    Put(out, Type::Hello);
    // The version comes first, whatever else a later version changes (see HelloProtocol).
    out.U16(hello.protocol);
    out.Text(hello.build, kMaxBuildBytes);
    out.Text(hello.nickname, kMaxNicknameBytes);
    out.Text(hello.skin, kMaxSkinBytes);
    out.Text(hello.hostToken, kMaxHostTokenBytes);
}

void Write(WireWriter& out, const Welcome& welcome) {
    Put(out, Type::Welcome);
    out.U8(welcome.seat);
    out.U8(welcome.seats);
    out.U8(welcome.host ? 1 : 0);
}

void Write(WireWriter& out, const Refused& refused) {
    Put(out, Type::Refused);
    out.U8(static_cast<std::uint8_t>(refused.reason));
    out.U16(refused.protocol);
    out.Text(refused.build, kMaxBuildBytes);
}

void Write(WireWriter& out, const DriveStep& step) {
    Put(out, Type::DriveStep);
    out.U32(step.step);
    out.U8(step.throttle);
    out.I8(step.steering);
}

void Write(WireWriter& out, const Roster& roster) {
    Put(out, Type::Roster);
    const std::size_t count = std::min(roster.seats.size(), kMaxSeats);
    out.U8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        out.U8(roster.seats[i].person ? 1 : 0);
        out.Text(roster.seats[i].nickname, kMaxNicknameBytes);
        out.Text(roster.seats[i].skin, kMaxSkinBytes);
    }
}

void Write(WireWriter& out, const MatchBegin& begin) {
    Put(out, Type::MatchBegin);
    out.U32(begin.match);
    out.U64(begin.seed);
    out.U16(begin.level);
    out.U8(begin.ownSeat);
    out.U16(begin.tileCount);
    const std::size_t count = std::min(begin.seats.size(), kMaxSeats);
    out.U8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const MatchSeat& seat = begin.seats[i];
        out.U8(static_cast<std::uint8_t>(seat.pilot));
        out.Text(seat.nickname, kMaxNicknameBytes);
        out.Text(seat.skin, kMaxSkinBytes);
        for (const float coordinate : seat.start)
            out.F32(std::isfinite(coordinate) ? coordinate : 0.0f);
    }
}

void Write(WireWriter& out, const Phase& phase) {
    Put(out, Type::Phase);
    out.U8(static_cast<std::uint8_t>(phase.kind));
    out.U32(phase.step);
}

void Write(WireWriter& out, const TilesCrumble& crumble) {
    Put(out, Type::TilesCrumble);
    out.U32(crumble.step);
    const std::size_t count = std::min(crumble.tiles.size(), kMaxTilesPerMessage);
    out.U8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        out.U8(crumble.tiles[i].floor);
        out.U16(crumble.tiles[i].cell);
    }
}

void Write(WireWriter& out, const PlaceGiven& place) {
    Put(out, Type::PlaceGiven);
    out.U8(place.seat);
    out.U8(place.place);
    out.U8(place.standing ? 1 : 0);
    out.U32(place.timeMs);
}

void Write(WireWriter& out, const Snapshot& snapshot) {
    Put(out, Type::Snapshot);
    out.U32(snapshot.step);
    out.U32(snapshot.ackedDrive);
    const std::size_t count = std::min(snapshot.cars.size(), kMaxSeats);
    out.U8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const CarState& car = snapshot.cars[i];
        out.U8(car.seat);
        out.U8(car.flags);
        for (const std::int16_t v : car.position)
            out.I16(v);
        for (const std::int16_t v : car.rotation)
            out.I16(v);
        for (const std::int16_t v : car.velocity)
            out.I16(v);
    }
}

void Write(WireWriter& out, const StartRequest&) {
    Put(out, Type::StartRequest);
}

/// A flag byte: only 0 and 1, so that every packet that decodes encodes back the same.
bool ReadFlag(WireReader& in, bool& fine) {
    const std::uint8_t value = in.U8();
    fine = fine && value <= 1;
    return value == 1;
}

std::optional<Message> Finish(WireReader& in, bool fine, Message message) {
    return in.Done() && fine ? std::optional<Message>(std::move(message)) : std::nullopt;
}

std::optional<Message> ReadHello(WireReader& in) {
    Hello hello;
    hello.protocol = in.U16();
    hello.build = in.Text(kMaxBuildBytes);
    hello.nickname = in.Text(kMaxNicknameBytes);
    hello.skin = in.Text(kMaxSkinBytes);
    hello.hostToken = in.Text(kMaxHostTokenBytes);
    return Finish(in, true, std::move(hello));
}

std::optional<Message> ReadWelcome(WireReader& in) {
    Welcome welcome;
    bool fine = true;
    welcome.seat = in.U8();
    welcome.seats = in.U8();
    welcome.host = ReadFlag(in, fine);
    fine = fine && welcome.seats > 0 && welcome.seats <= kMaxSeats && welcome.seat < welcome.seats;
    return Finish(in, fine, welcome);
}

std::optional<Message> ReadRefused(WireReader& in) {
    Refused refused;
    const std::uint8_t reason = in.U8();
    refused.protocol = in.U16();
    refused.build = in.Text(kMaxBuildBytes);
    const bool fine = reason >= static_cast<std::uint8_t>(RefusalReason::OtherVersion) &&
                      reason <= static_cast<std::uint8_t>(RefusalReason::Malformed);
    refused.reason = static_cast<RefusalReason>(reason);
    return Finish(in, fine, std::move(refused));
}

std::optional<Message> ReadDriveStep(WireReader& in) {
    DriveStep step;
    step.step = in.U32();
    step.throttle = in.U8();
    step.steering = in.I8();
    // -128 has no mirror on the right: only -127 ... 127 is ever sent.
    return Finish(in, step.steering != -128, step);
}

std::optional<Message> ReadRoster(WireReader& in) {
    Roster roster;
    bool fine = true;
    const std::size_t count = in.Count(kMaxSeats);
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        RosterSeat seat;
        seat.person = ReadFlag(in, fine);
        seat.nickname = in.Text(kMaxNicknameBytes);
        seat.skin = in.Text(kMaxSkinBytes);
        roster.seats.push_back(std::move(seat));
    }
    return Finish(in, fine, std::move(roster));
}

std::optional<Message> ReadMatchBegin(WireReader& in) {
    MatchBegin begin;
    begin.match = in.U32();
    begin.seed = in.U64();
    begin.level = in.U16();
    begin.ownSeat = in.U8();
    begin.tileCount = in.U16();
    const std::size_t count = in.Count(kMaxSeats);
    bool fine = count > 0 && (begin.ownSeat == kNoSeat || begin.ownSeat < count);
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        MatchSeat seat;
        const std::uint8_t pilot = in.U8();
        fine = fine && pilot <= static_cast<std::uint8_t>(Pilot::HardBot);
        seat.pilot = static_cast<Pilot>(pilot);
        seat.nickname = in.Text(kMaxNicknameBytes);
        seat.skin = in.Text(kMaxSkinBytes);
        for (float& coordinate : seat.start)
            coordinate = in.F32();
        begin.seats.push_back(std::move(seat));
    }
    return Finish(in, fine, std::move(begin));
}

std::optional<Message> ReadPhase(WireReader& in) {
    Phase phase;
    const std::uint8_t kind = in.U8();
    phase.step = in.U32();
    const bool fine = kind >= static_cast<std::uint8_t>(Phase::Kind::Countdown) &&
                      kind <= static_cast<std::uint8_t>(Phase::Kind::Play);
    phase.kind = static_cast<Phase::Kind>(kind);
    return Finish(in, fine, phase);
}

std::optional<Message> ReadTilesCrumble(WireReader& in) {
    TilesCrumble crumble;
    crumble.step = in.U32();
    const std::size_t count = in.Count(kMaxTilesPerMessage);
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        TileId tile;
        tile.floor = in.U8();
        tile.cell = in.U16();
        crumble.tiles.push_back(tile);
    }
    return Finish(in, count > 0, std::move(crumble));
}

std::optional<Message> ReadPlaceGiven(WireReader& in) {
    PlaceGiven place;
    bool fine = true;
    place.seat = in.U8();
    place.place = in.U8();
    place.standing = ReadFlag(in, fine);
    place.timeMs = in.U32();
    fine = fine && place.seat < kMaxSeats && place.place < kMaxSeats;
    return Finish(in, fine, place);
}

std::optional<Message> ReadSnapshot(WireReader& in) {
    Snapshot snapshot;
    snapshot.step = in.U32();
    snapshot.ackedDrive = in.U32();
    const std::size_t count = in.Count(kMaxSeats);
    bool fine = true;
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        CarState car;
        car.seat = in.U8();
        car.flags = in.U8();
        fine = fine && car.seat < kMaxSeats && car.flags < 8;
        for (std::int16_t& v : car.position)
            v = in.I16();
        for (std::int16_t& v : car.rotation)
            v = in.I16();
        for (std::int16_t& v : car.velocity)
            v = in.I16();
        snapshot.cars.push_back(car);
    }
    return Finish(in, fine, std::move(snapshot));
}

std::int16_t Quantise(float value, float scale) {
    if (std::isnan(value))
        return 0;
    constexpr float kMost = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::lround(std::clamp(value * scale, -kMost, kMost)));
}

constexpr float kCentimetres = 100.0f;
constexpr float kUnit = 32767.0f;

}  // namespace

DriveStep DriveStep::From(std::uint32_t step, float throttle, float steering) {
    DriveStep out;
    out.step = step;
    // NaN and out-of-range hands read as none and full lock: what a person could mean.
    const float t = std::isnan(throttle) ? 0.0f : std::clamp(throttle, 0.0f, 1.0f);
    const float s = std::isnan(steering) ? 0.0f : std::clamp(steering, -1.0f, 1.0f);
    out.throttle = static_cast<std::uint8_t>(std::lround(t * 255.0f));
    out.steering = static_cast<std::int8_t>(std::lround(s * 127.0f));
    return out;
}

float DriveStep::Steering() const {
    return static_cast<float>(steering) / 127.0f;
}

CarState CarState::From(std::uint8_t seat, std::uint8_t flags, const std::array<float, 3>& position,
                        const std::array<float, 4>& rotation,
                        const std::array<float, 3>& velocity) {
    CarState car;
    car.seat = seat;
    car.flags = flags;
    for (std::size_t i = 0; i < 3; ++i) {
        car.position[i] = Quantise(position[i], kCentimetres);
        car.velocity[i] = Quantise(velocity[i], kCentimetres);
    }
    for (std::size_t i = 0; i < 4; ++i)
        car.rotation[i] = Quantise(rotation[i], kUnit);
    return car;
}

std::array<float, 3> CarState::Position() const {
    return {position[0] / kCentimetres, position[1] / kCentimetres, position[2] / kCentimetres};
}

std::array<float, 4> CarState::Rotation() const {
    std::array<float, 4> q{rotation[0] / kUnit, rotation[1] / kUnit, rotation[2] / kUnit,
                           rotation[3] / kUnit};
    // Whole numbers from anybody: an all-zero one reads as no turn, the rest as their unit.
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (length < 1e-3f)
        return {0.0f, 0.0f, 0.0f, 1.0f};
    for (float& v : q)
        v /= length;
    return q;
}

std::array<float, 3> CarState::Velocity() const {
    return {velocity[0] / kCentimetres, velocity[1] / kCentimetres, velocity[2] / kCentimetres};
}

std::vector<std::uint8_t> Encode(const Message& message) {
    WireWriter out;
    out.U16(kPacketMagic);
    std::visit([&](const auto& m) { Write(out, m); }, message);
    return out.Take();
}

std::optional<Message> Decode(std::span<const std::uint8_t> packet) {
    if (packet.size() > kMaxPacketBytes)
        return std::nullopt;
    WireReader in(packet);
    if (in.U16() != kPacketMagic || !in.Ok())
        return std::nullopt;
    switch (static_cast<Type>(in.U8())) {
        case Type::Hello:
            return ReadHello(in);
        case Type::Welcome:
            return ReadWelcome(in);
        case Type::Refused:
            return ReadRefused(in);
        case Type::DriveStep:
            return ReadDriveStep(in);
        case Type::Roster:
            return ReadRoster(in);
        case Type::MatchBegin:
            return ReadMatchBegin(in);
        case Type::Phase:
            return ReadPhase(in);
        case Type::TilesCrumble:
            return ReadTilesCrumble(in);
        case Type::PlaceGiven:
            return ReadPlaceGiven(in);
        case Type::Snapshot:
            return ReadSnapshot(in);
        case Type::StartRequest:
            return Finish(in, true, StartRequest{});
    }
    return std::nullopt;
}

std::optional<std::uint16_t> HelloProtocol(std::span<const std::uint8_t> packet) {
    if (packet.size() > kMaxPacketBytes)
        return std::nullopt;
    WireReader in(packet);
    const std::uint16_t magic = in.U16();
    const std::uint8_t type = in.U8();
    const std::uint16_t protocol = in.U16();
    if (!in.Ok() || magic != kPacketMagic || type != static_cast<std::uint8_t>(Type::Hello))
        return std::nullopt;
    return protocol;
}

}  // namespace vinto::game::net
