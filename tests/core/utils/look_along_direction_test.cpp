// The look-along components turn an object after its own motion, measured step by step.
#include <gtest/gtest.h>

#include "core/utils/look_along_direction.hpp"
#include "engine/core/engine.hpp"

namespace hexfall::test {
namespace {

using engine::Vec3;
using vinto::core::Utils::LookAlongDirection2;
using vinto::core::Utils::LookAlongDirection3;

// Length of one tick in seconds. It turns displacement into speed: 0.02 units per step is 1 unit
// per second.
constexpr float kStep = 0.02f;

/// Moves its object by `perStep` every physics step, before the components added after it.
class Mover : public engine::Component {
  public:
    void FixedUpdate() override { GetTransform().Translate(perStep); }
    Vec3 perStep{0.0f};
};

class LookAlongTest : public ::testing::Test {
  public:
    // Adds the mover before the component under test, so within a physics step the object has
    // already moved when that component measures it. The start rotation is set before both are
    // added.
    template <class T>
    T& Make(Vec3 perStep, Vec3 eulerDegrees = Vec3(0)) {
        engine::Object& object = engine.CreateObject("Prop");
        object.GetTransform().SetEulerAngles(eulerDegrees);
        object.AddComponent<Mover>()->perStep = perStep;
        return *object.AddComponent<T>();
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            engine.Tick(kStep);
    }
    engine::Engine engine;
};

TEST_F(LookAlongTest, VelocityIsTheDistanceOfOneStepOverTheStep) {
    auto& look = Make<LookAlongDirection3>(Vec3(0.02f, 0, 0.04f));
    Steps(3);
    EXPECT_NEAR(look.Velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(look.Velocity().z, 2.0f, 1e-4f);
    // Moved while disabled: enabling starts again from where it stands, no leap.
    look.SetEnabled(false);
    // Taken as motion, this jump would read as 100 / 0.02 = 5000 units per second. Stopping the
    // mover as well makes the expected velocity exactly zero.
    look.GetTransform().SetPosition(Vec3(100, 0, 0));
    look.GetGameObject().GetComponent<Mover>()->perStep = Vec3(0);
    look.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(look.Velocity(), Vec3(0));
}

TEST_F(LookAlongTest, ThreeDimensionalVariantFacesItsMotionAboveTheMinimumSpeed) {
    // Equal motion in y and z has the direction (0, 1, 1) / √2, hence 0.7071 for both. The
    // creeping object is too slow to be turned and keeps facing +z, its start direction.
    auto& moving = Make<LookAlongDirection3>(Vec3(0, 0.02f, 0.02f));
    auto& creeping = Make<LookAlongDirection3>(Vec3(0.0001f, 0, 0));  // 0.005 m/s
    Steps(2);
    const Vec3 forward = moving.GetTransform().Forward();
    EXPECT_NEAR(forward.y, 0.7071f, 1e-3f);
    EXPECT_NEAR(forward.z, 0.7071f, 1e-3f);
    EXPECT_NEAR(creeping.GetTransform().Forward().z, 1.0f, 1e-5f);
}

TEST_F(LookAlongTest, FlatVariantTurnsHalfWayToTheMotionEachStepKeepingXAndY) {
    struct Case {
        const char* name;
        Vec3 perStep;
        float afterOne, afterTwo;  // z angle, degrees in 0...360
    };
    // A step covers half of the angle that is left, the short way round: right is -90, so the
    // angle goes to -45 and then -67.5, read back as 315 and 292.5.
    const Case cases[] = {
        {"right: -90", Vec3(0.02f, 0, 0), 315.0f, 292.5f},
        {"left: +90", Vec3(-0.02f, 0, 0), 45.0f, 67.5f},
        {"down: 180", Vec3(0, -0.02f, 0), 90.0f, 135.0f},
        {"up: 0", Vec3(0, 0.02f, 0), 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        auto& look = Make<LookAlongDirection2>(c.perStep, Vec3(10, 20, 0));
        Steps(1);
        EXPECT_NEAR(look.GetTransform().EulerAngles().z, c.afterOne, 0.01f) << c.name;
        Steps(1);
        const Vec3 angles = look.GetTransform().EulerAngles();
        EXPECT_NEAR(angles.z, c.afterTwo, 0.01f) << c.name;
        EXPECT_NEAR(angles.x, 10.0f, 0.01f) << c.name;
        EXPECT_NEAR(angles.y, 20.0f, 0.01f) << c.name;
    }
}

TEST_F(LookAlongTest, FlatVariantKeepsTurningToTheLastHeadingOnceItStops) {
    auto& look = Make<LookAlongDirection2>(Vec3(-0.02f, 0, 0));  // left: +90
    Steps(1);
    look.GetGameObject().GetComponent<Mover>()->perStep = Vec3(0);
    // The first step leaves 45 degrees to go; ten more halvings leave 45 / 1024 = 0.044, inside
    // the tolerance of 0.1.
    Steps(10);
    EXPECT_NEAR(look.GetTransform().EulerAngles().z, 90.0f, 0.1f);
}

}  // namespace
}  // namespace hexfall::test
