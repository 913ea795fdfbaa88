#include <gtest/gtest.h>

#include "engine/vehicle/vehicle_motor.hpp"
#include "game/level/bot_controller.hpp"
#include "game/net/remote_drive.hpp"
#include "tests/game/level/character_fixture.hpp"

namespace hexfall::test {
namespace {

namespace net = vinto::game::net;
using engine::vehicle::DriveInput;

/// A bot character on a floor with a person from another machine put at its wheel.
class RemoteDriveTest : public CharacterFixture {
  protected:
    void SetUp() override {
        Floor(4);
        character = &Spawn("BotCharacter", {0.0f, 10.0f + kRadius, 0.0f});
        motor = character->GetGameObject().GetComponent<engine::vehicle::VehicleMotor>();
        bot = character->GetGameObject().GetComponent<vinto::game::Level::BotController>();
        remote = character->GetGameObject().AddComponent<net::RemoteDrive>();
        motor->SetDriver(remote);
    }

    vinto::game::Level::Character* character = nullptr;
    engine::vehicle::VehicleMotor* motor = nullptr;
    vinto::game::Level::BotController* bot = nullptr;
    net::RemoteDrive* remote = nullptr;
};

TEST_F(RemoteDriveTest, ThePersonsLastStepDrivesButNoThrottleBeforeTheCharacterMayMove) {
    EXPECT_TRUE(remote->Stalled());  // nothing came yet
    remote->Push(net::DriveStep::From(1, 1.0f, -1.0f));
    Steps(3);
    EXPECT_EQ(motor->InputUsed(), (DriveInput{0.0f, -1.0f}));  // still held at the start
    character->Moveable = true;
    Steps(3);
    EXPECT_EQ(motor->InputUsed(), (DriveInput{1.0f, -1.0f}));
    EXPECT_FALSE(remote->Stalled());
}

// A person whose steps stop coming is stalled after a second; one call then gives the wheel to
// the bot of the same character, and one gives it back when they return.
TEST_F(RemoteDriveTest, AStalledPersonIsHandedToTheBotAndBack) {
    character->Moveable = true;
    remote->Push(net::DriveStep::From(1, 1.0f, 0.5f));
    Steps(remote->StallSteps - 1);
    EXPECT_FALSE(remote->Stalled());
    Steps(1);
    ASSERT_TRUE(remote->Stalled());
    motor->SetDriver(bot);
    Steps(20);
    EXPECT_EQ(motor->Driver(), bot);
    EXPECT_EQ(motor->MotorInputUsed(), 1.0f);
    remote->Push(net::DriveStep::From(2, 1.0f, 0.0f));
    motor->SetDriver(remote);
    Steps(1);
    EXPECT_EQ(motor->InputUsed(), (DriveInput{1.0f, 0.0f}));
}

// Steps that come together (a late packet, then the next) are each driven once, in order; a
// long backlog is worked off faster, so the person is never left far behind.
TEST_F(RemoteDriveTest, StepsThatComeTogetherAreDrivenOneAPhysicsStepInOrder) {
    character->Moveable = true;
    for (std::uint32_t step = 1; step <= 3; ++step)
        remote->Push(net::DriveStep::From(step, 1.0f, step * 0.25f));
    for (std::uint32_t step = 1; step <= 3; ++step) {
        Steps(1);
        EXPECT_EQ(remote->Last()->step, step);
    }
    Steps(2);  // nothing new: the last one goes on
    EXPECT_EQ(remote->Last()->step, 3u);
    EXPECT_NEAR(motor->SteeringInputUsed(), 0.75f, 0.01f);
    for (std::uint32_t step = 4; step <= 3 + 20; ++step)
        remote->Push(net::DriveStep::From(step, 1.0f, 0.0f));
    // Only the newest MaxWaiting are kept, and the backlog above CatchUpAfter goes two a step.
    Steps(1);
    EXPECT_EQ(remote->Last()->step, 3u + 20u - remote->MaxWaiting + 2u);
    Steps(10);
    EXPECT_EQ(remote->Last()->step, 23u);
}

}  // namespace
}  // namespace hexfall::test
