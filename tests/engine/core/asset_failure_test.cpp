// A broken asset met in a callback ends the frame with its error; any other failure is only
// logged and the loop goes on.
#include <stdexcept>
#include <string>

#include "engine/core/asset_error.hpp"
#include "engine/core/routine.hpp"
#include "tests/engine/core/engine_fixture.hpp"

namespace hexfall::test {
namespace {

// A component that fails on request, in Update through the two flags or later in a routine, so
// that one frame can be run with a failure and the next without.
class Failing : public engine::Component {
  public:
    bool assetInUpdate = false;
    bool otherInUpdate = false;
    int updates = 0;

    void Update() override {
        // Counted before any throw, so a failed update counts too.
        ++updates;
        if (assetInUpdate)
            throw engine::AssetError("Broken.json", "", "", "not valid JSON");
        if (otherInUpdate)
            throw std::runtime_error("an ordinary bug");
    }
    engine::Routine LoadsLater() {
        // The wait moves the throw out of the call that starts the routine and into a later frame.
        co_await engine::WaitNextFrame{};
        throw engine::AssetError("Late.json", "", "", "not valid JSON");
    }
};

class AssetFailureTest : public EngineTest {
  protected:
    Failing& Make() {
        engine::Engine& engine = MakeEngine();
        return *engine.CreateObject("Host").AddComponent<Failing>();
    }
};

TEST_F(AssetFailureTest, AnOrdinaryFailureIsLoggedAndTheLoopGoesOn) {
    Failing& host = Make();
    host.otherInUpdate = true;
    EXPECT_NO_THROW(Frame());
    EXPECT_NO_THROW(Frame());
    // Two updates in two frames show that a component that threw is still visited afterwards.
    EXPECT_EQ(host.updates, 2);
    EXPECT_TRUE(logs.Contains("an ordinary bug"));
}

TEST_F(AssetFailureTest, ABrokenAssetInACallbackEndsTheFrameWithItsError) {
    Failing& host = Make();
    host.assetInUpdate = true;
    try {
        Frame();
        // Reached only when Frame() returns normally, which would mean the error was swallowed.
        FAIL() << "the frame went on";
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(e.file, "Broken.json");
    }
    EXPECT_TRUE(logs.Contains("Update of"));
    // With the cause gone, the next frame must pass: the error already thrown may not be raised a
    // second time.
    host.assetInUpdate = false;
    EXPECT_NO_THROW(Frame()) << "reported once";
}

TEST_F(AssetFailureTest, ABrokenAssetInARoutineEndsTheFrameWithItsError) {
    Failing& host = Make();
    host.StartRoutine(host.LoadsLater());  // runs on in the next frame
    try {
        Frame();
        FAIL() << "the frame went on";
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(e.file, "Late.json");
    }
    EXPECT_TRUE(logs.Contains("Routine of"));
}

}  // namespace
}  // namespace hexfall::test
