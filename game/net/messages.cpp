#include "game/net/messages.hpp"

#include <algorithm>
#include <cmath>

#include "game/net/wire.hpp"

namespace vinto::game::net {
namespace {

enum class Type : std::uint8_t { Hello = 1, Welcome = 2, Refused = 3, DriveStep = 4 };

void Write(WireWriter& out, const Hello& hello) {
    out.U8(static_cast<std::uint8_t>(Type::Hello));
    out.U16(hello.protocol);
    out.Text(hello.build, kMaxBuildBytes);
    out.Text(hello.nickname, kMaxNicknameBytes);
    out.Text(hello.skin, kMaxSkinBytes);
}

void Write(WireWriter& out, const Welcome& welcome) {
    out.U8(static_cast<std::uint8_t>(Type::Welcome));
    out.U8(welcome.seat);
    out.U8(welcome.seats);
}

void Write(WireWriter& out, const Refused& refused) {
    out.U8(static_cast<std::uint8_t>(Type::Refused));
    out.U8(static_cast<std::uint8_t>(refused.reason));
    out.U16(refused.protocol);
    out.Text(refused.build, kMaxBuildBytes);
}

void Write(WireWriter& out, const DriveStep& step) {
    out.U8(static_cast<std::uint8_t>(Type::DriveStep));
    out.U32(step.step);
    out.U8(step.throttle);
    out.I8(step.steering);
}

std::optional<Message> ReadHello(WireReader& in) {
    Hello hello;
    hello.protocol = in.U16();
    hello.build = in.Text(kMaxBuildBytes);
    hello.nickname = in.Text(kMaxNicknameBytes);
    hello.skin = in.Text(kMaxSkinBytes);
    return in.Done() ? std::optional<Message>(std::move(hello)) : std::nullopt;
}

std::optional<Message> ReadWelcome(WireReader& in) {
    Welcome welcome;
    welcome.seat = in.U8();
    welcome.seats = in.U8();
    if (!in.Done() || welcome.seats == 0 || welcome.seat >= welcome.seats)
        return std::nullopt;
    return welcome;
}

std::optional<Message> ReadRefused(WireReader& in) {
    Refused refused;
    const std::uint8_t reason = in.U8();
    refused.protocol = in.U16();
    refused.build = in.Text(kMaxBuildBytes);
    if (!in.Done() || reason < static_cast<std::uint8_t>(RefusalReason::OtherVersion) ||
        reason > static_cast<std::uint8_t>(RefusalReason::Malformed))
        return std::nullopt;
    refused.reason = static_cast<RefusalReason>(reason);
    return refused;
}

std::optional<Message> ReadDriveStep(WireReader& in) {
    DriveStep step;
    step.step = in.U32();
    step.throttle = in.U8();
    step.steering = in.I8();
    // -128 has no mirror on the right: only -127 ... 127 is ever sent.
    if (!in.Done() || step.steering == -128)
        return std::nullopt;
    return step;
}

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
    }
    return std::nullopt;
}

}  // namespace vinto::game::net
