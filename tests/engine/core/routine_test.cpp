/*
 * Tests coroutine routines and delayed calls run by the engine's scheduler. StartRoutine runs a
 * Host coroutine at once up to its first real wait; after that, each Frame call advances time and
 * resumes whatever is due. The coroutines append to Host::steps, so the tests compare the order of
 * the steps and the frame in which a wait ended. Stopping, deactivation and destruction are
 * checked through the steps that no longer appear and through the scheduler's running count.
 */
#include "engine/core/routine.hpp"

#include "tests/engine/core/engine_fixture.hpp"

namespace hexfall::test {
namespace {

using Strings = std::vector<std::string>;

class Host : public engine::Component {
  public:
    std::vector<std::string> steps;
    // Polled by the condition wait through a captured this, so the host must outlive that routine.
    bool flag = false;

    // Suspends at most once, in the way chosen by kind, then records the frame number it resumed
    // in. Only the two timed kinds use seconds.
    engine::Routine Waits(engine::WaitKind kind, double seconds) {
        steps.push_back("begin");
        switch (kind) {
            case engine::WaitKind::NextFrame:
                co_await engine::WaitNextFrame{};
                break;
            case engine::WaitKind::EndOfFrame:
                co_await engine::WaitEndOfFrame{};
                break;
            case engine::WaitKind::GameSeconds:
                co_await engine::WaitSeconds{seconds};
                break;
            case engine::WaitKind::RealSeconds:
                co_await engine::WaitRealSeconds{seconds};
                break;
            case engine::WaitKind::Condition:
                co_await engine::WaitUntil{[this] { return flag; }};
                break;
            default:
                break;
        }
        steps.push_back("end@" + std::to_string(GetTime().frameCount));
    }

    engine::Routine Inner() {
        steps.push_back("inner begin");
        co_await engine::WaitNextFrame{};
        steps.push_back("inner end");
    }

    // Awaiting Inner runs it straight away to its own wait. When Inner finishes, the rest of this
    // body follows in the same frame.
    engine::Routine Outer() {
        steps.push_back("outer begin");
        co_await Inner();
        steps.push_back("outer end");
    }

    // Throws only after a wait, so the exception appears while the scheduler resumes the routine
    // and not inside StartRoutine.
    engine::Routine Failing() {
        co_await engine::WaitNextFrame{};
        throw std::runtime_error("routine broke");
    }

    // The exception of the awaited routine surfaces at the co_await, where an ordinary catch block
    // can take it.
    engine::Routine Catching() {
        try {
            co_await Failing();
        } catch (const std::runtime_error& e) {
            steps.push_back(std::string("caught ") + e.what());
        }
    }

    // Never finishes by itself, so a missing tick proves that the routine was ended from outside.
    engine::Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await engine::WaitNextFrame{};
        }
    }

    int invoked = 0;
    // Ping adds 1 and Pong adds 100, so the total tells which ran: 104 is one Pong and four Pings.
    void Ping() { ++invoked; }
    void Pong() { invoked += 100; }
};

class RoutineTest : public EngineTest {
  protected:
    // Each call goes through MakeEngine, and the expected frame numbers rely on the count starting
    // from 0 for each case.
    Host& MakeHost() {
        auto& e = MakeEngine();
        return *e.CreateObject("Host").AddComponent<Host>();
    }
};

TEST_F(RoutineTest, EachWaitResumesAtItsPoint) {
    struct Case {
        engine::WaitKind kind;
        double seconds;
        float timeScale;
        Strings expected;  // after starting and running frames 1..4 at 0.25 s each
    };
    // A wait of 0.5 s at 0.25 s per frame ends in frame 2. At time scale 0.5 a frame adds only
    // 0.125 game seconds, so the same wait ends in frame 4, while real seconds ignore the scale
    // and still end in frame 2.
    const std::vector<Case> cases = {
        {engine::WaitKind::NextFrame, 0, 1, {"begin", "end@1"}},
        {engine::WaitKind::EndOfFrame, 0, 1, {"begin", "end@0"}},
        {engine::WaitKind::GameSeconds, 0.5, 1, {"begin", "end@2"}},
        {engine::WaitKind::GameSeconds, 0.5, 0.5f, {"begin", "end@4"}},
        {engine::WaitKind::RealSeconds, 0.5, 0.5f, {"begin", "end@2"}},
        {engine::WaitKind::GameSeconds, 0, 1, {"begin", "end@0"}},  // 0 s does not suspend
        {engine::WaitKind::RealSeconds, -1, 1, {"begin", "end@0"}},
    };
    for (const auto& c : cases) {
        Host& host = MakeHost();
        engine_->GetTime().timeScale = c.timeScale;
        host.StartRoutine(host.Waits(c.kind, c.seconds));
        // End-of-frame waits started outside a frame resume at the end of the next one,
        // which still reports the frame count of that frame; record before ticking.
        if (c.kind == engine::WaitKind::EndOfFrame) {
            EXPECT_EQ(host.steps, (Strings{"begin"}));
            Frame(0.25f);
            EXPECT_EQ(host.steps, (Strings{"begin", "end@1"}));
            continue;
        }
        // All four frames run even when the wait ends earlier, so a routine resumed twice would
        // show extra steps.
        for (int i = 0; i < 4; ++i)
            Frame(0.25f);
        EXPECT_EQ(host.steps, c.expected) << static_cast<int>(c.kind) << " " << c.seconds;
    }
}

TEST_F(RoutineTest, ConditionIsCheckedEveryFrameAndNotSuspendedWhenTrue) {
    Host& host = MakeHost();
    host.StartRoutine(host.Waits(engine::WaitKind::Condition, 0));
    Frame();
    Frame();
    // Frames 1 and 2 find the flag false, and frame 3 is the first to see it true. The second
    // start finds it already true and finishes inside StartRoutine, with the frame count still at
    // 3.
    host.flag = true;
    Frame();
    EXPECT_EQ(host.steps, (Strings{"begin", "end@3"}));
    host.steps.clear();
    host.StartRoutine(host.Waits(engine::WaitKind::Condition, 0));
    EXPECT_EQ(host.steps, (Strings{"begin", "end@3"}));
}

TEST_F(RoutineTest, StartingRunsToTheFirstWaitAndNestedRoutinesResumeTheirParent) {
    Host& host = MakeHost();
    host.StartRoutine(host.Outer());
    EXPECT_EQ(host.steps, (Strings{"outer begin", "inner begin"}));
    Frame();
    EXPECT_EQ(host.steps, (Strings{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(RoutineTest, WaitingForAnotherStartedRoutine) {
    Host& host = MakeHost();
    const engine::RoutineId inner =
        host.StartRoutine(host.Waits(engine::WaitKind::GameSeconds, 0.1));
    bool done = false;
    // The coroutine reaches done through the closure, so the lambda is kept in a named variable
    // that outlives it; a temporary would be gone before the routine resumes. The id is a
    // parameter and is copied into the coroutine.
    auto waiter = [&](engine::RoutineId id) -> engine::Routine {
        co_await engine::WaitRoutine{id};
        done = true;
    };
    host.StartRoutine(waiter(inner));
    EXPECT_FALSE(done);
    // One 0.2 s frame passes the 0.1 s wait, and the waiter is resumed within that same frame.
    Frame(0.2f);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, ExceptionsEndTheRoutineOrReachTheAwaitingOne) {
    Host& host = MakeHost();
    host.StartRoutine(host.Failing());
    host.StartRoutine(host.Catching());
    Frame();
    // An exception that nobody awaits is logged and does not leave Frame. Both routines are over
    // afterwards, so none is left running.
    EXPECT_TRUE(logs.Contains("routine broke"));
    EXPECT_EQ(host.steps, (Strings{"caught routine broke"}));
    EXPECT_EQ(engine_->GetScheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, StoppingEndsRoutinesOfTheComponent) {
    Host& host = MakeHost();
    const auto id = host.StartRoutine(host.Forever());
    host.StartRoutine(host.Forever());
    Frame();
    host.StopRoutine(id);
    Frame();
    EXPECT_EQ(host.steps.size(), 5u);  // two at start, two in frame 1, one in frame 2
    host.StopAllRoutines();
    Frame();
    EXPECT_EQ(host.steps.size(), 5u);
    // The start itself adds the sixth tick. Switching the object off ends the routine and
    // switching it on does not revive it, so the next frame adds nothing.
    host.StartRoutine(host.Forever());
    host.GetGameObject().SetActive(false);  // deactivation stops them too
    host.GetGameObject().SetActive(true);
    Frame();
    EXPECT_EQ(host.steps.size(), 6u);
    EXPECT_FALSE(host.StartRoutine(host.Forever()) == engine::RoutineId{});
    // The host must not be used after this, so only the scheduler is looked at.
    engine_->DestroyImmediate(host.GetGameObject());  // and destruction
    Frame();
    EXPECT_EQ(engine_->GetScheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsByMemberCanBeCancelled) {
    Host& host = MakeHost();
    host.Invoke(&Host::Ping, 0.5);
    host.Invoke(&Host::Ping, 0.5);
    host.Invoke(&Host::Pong, 0.5);
    EXPECT_TRUE(host.IsInvoking(&Host::Ping));
    // One cancel removes both pending Ping calls and leaves Pong alone.
    host.CancelInvoke(&Host::Ping);
    EXPECT_FALSE(host.IsInvoking(&Host::Ping));
    EXPECT_TRUE(host.IsInvoking(&Host::Pong));
    Frame(0.25f);
    EXPECT_EQ(host.invoked, 0);
    Frame(0.25f);
    EXPECT_EQ(host.invoked, 100);
    // No initial delay and an interval equal to the frame length give one call per frame: 100 + 4
    // = 104.
    host.InvokeRepeating(&Host::Ping, 0.0, 0.25);
    for (int i = 0; i < 4; ++i)
        Frame(0.25f);
    EXPECT_EQ(host.invoked, 104);
    host.CancelInvoke();
    Frame(0.25f);
    EXPECT_EQ(host.invoked, 104);
    // The call would fall due in the fourth of the five frames below if the component were still
    // there.
    host.Invoke(&Host::Ping, 1.0);
    engine_->DestroyImmediate(host.GetGameObject());
    for (int i = 0; i < 5; ++i)
        Frame(0.25f);  // no call on a destroyed component
}

}  // namespace
}  // namespace hexfall::test
