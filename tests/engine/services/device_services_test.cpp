/*
 * Checks two device services that tests can steer: network reachability, whose answer can be
 * overridden, and haptics, which can be simulated on an engine without a device. Both are reached
 * as subsystems of a default engine.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/services/haptics_device.hpp"
#include "engine/services/reachability.hpp"
#include "tests/support/log_capture.hpp"

namespace hexfall::test {
namespace {

using engine::services::NetworkReachability;

TEST(ReachabilityTest, AnOverrideReplacesTheDevicesAnswer) {
    engine::Engine engine;
    auto& reachability = engine.GetSubsystem<engine::services::Reachability>();
    // The real answer is recorded first because it depends on the machine; clearing the override
    // must bring back this same value.
    const NetworkReachability device = reachability.InternetReachability();
    EXPECT_NE(device, NetworkReachability::ReachableViaCarrierDataNetwork) << "a desktop has none";
    reachability.SetOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(reachability.InternetReachability(), NetworkReachability::NotReachable);
    reachability.SetOverride(std::nullopt);
    EXPECT_EQ(reachability.InternetReachability(), device);
}

TEST(HapticsDeviceTest, HeadlessRunsHaveNoDeviceAndASimulatedOneKeepsWhatItPlayed) {
    engine::Engine engine;  // headless
    auto& device = engine.GetSubsystem<engine::services::HapticsDevice>();
    EXPECT_FALSE(device.IsSupported());
    // Without a device or simulation the request is ignored and leaves no trace in the history.
    device.Impact(engine::services::ImpactFeedback::Heavy);
    EXPECT_TRUE(device.Played().empty());

    device.SetSimulated(true);
    // Three selections beyond the limit, then a notification: the size stays at the limit and the
    // newest entry is at the back.
    for (std::size_t i = 0; i < engine::services::HapticsDevice::HISTORY + 3; ++i)
        device.Selection();
    device.Notification(engine::services::NotificationFeedback::Error);
    EXPECT_EQ(device.Played().size(), engine::services::HapticsDevice::HISTORY);
    EXPECT_EQ(device.Played().back(),
              (engine::services::HapticFeedback{
                  engine::services::HapticFeedback::Kind::Notification, 2}));
}

}  // namespace
}  // namespace hexfall::test
