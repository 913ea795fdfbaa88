/*
 * Checks that the tutorial manager runs its steps in the order added, one at a time, and destroys
 * each once it has completed. The steps write their start and their destruction into a journal
 * owned by the fixture, so one comparison covers both order and lifetime. Stopping a step marks it
 * done, and the next engine tick removes it and starts the one after.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/managers/tutorial_manager.hpp"
#include "engine/core/engine.hpp"

namespace hexfall::test {
namespace {

using vinto::core::Managers::TutorialManager;
using vinto::core::Managers::Tutorial::BaseTutorialStep;

/// Writes what happens to it into a shared journal.
class JournalStep : public BaseTutorialStep {
  public:
    // The journal is held by reference and written to even in the destructor, so it must outlive
    // the step.
    JournalStep(std::string name, std::vector<std::string>& journal, bool doneAtStart = false)
        : _name(std::move(name)), _journal(journal), _doneAtStart(doneAtStart) {}
    ~JournalStep() override { _journal.push_back(_name + " removed"); }
    void Start() override {
        _journal.push_back(_name + " started");
        // Completes the step from inside its own Start, before the manager has got control back.
        if (_doneAtStart)
            Stop();
    }

  private:
    std::string _name;
    std::vector<std::string>& _journal;
    bool _doneAtStart;
};

class TutorialManagerTest : public ::testing::Test {
  protected:
    // Ownership moves to the manager. The returned reference is valid until the step is removed,
    // after which a test must not use it.
    JournalStep& Add(const std::string& name, bool doneAtStart = false) {
        auto step = std::make_unique<JournalStep>(name, journal, doneAtStart);
        JournalStep& raw = *step;
        tutorial->AddStep(std::move(step));
        return raw;
    }

    // Declared before the engine and so destroyed after it: steps still held at the end of a test
    // write here as they go.
    std::vector<std::string> journal;
    engine::Engine e;
    TutorialManager* tutorial = e.CreateObject("Registry").AddComponent<TutorialManager>();
};

TEST_F(TutorialManagerTest, StepsRunOneAfterAnotherAndLeaveOnceCompleted) {
    JournalStep& first = Add("first");
    JournalStep& second = Add("second");
    tutorial->StartTutorial();
    EXPECT_EQ(tutorial->CurrentStep(), &first);
    EXPECT_EQ(journal, (std::vector<std::string>{"first started"}));

    e.Tick(0.02f);
    EXPECT_EQ(tutorial->CurrentStep(), &first) << "a step stays until it completes";

    first.Stop();
    // Destroys the first step, so `first` dangles from here on.
    e.Tick(0.02f);
    EXPECT_EQ(tutorial->CurrentStep(), &second);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first started", "first removed", "second started"}));

    second.Stop();
    e.Tick(0.02f);
    EXPECT_EQ(tutorial->CurrentStep(), nullptr);
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_EQ(journal.back(), "second removed");
}

TEST_F(TutorialManagerTest, AStepDoneAsItStartsIsPassedAndAnEmptyListEndsAtOnce) {
    Add("instant", true);
    JournalStep& last = Add("last");
    tutorial->StartTutorial();
    EXPECT_EQ(tutorial->CurrentStep(), &last);
    // No tick has run: StartTutorial itself passes over the finished step and starts the next.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"instant started", "instant removed", "last started"}));
    last.Stop();
    e.Tick(0.02f);
    EXPECT_FALSE(tutorial->IsRunning());

    // Both steps are gone, so this start finds an empty list and must not stay running.
    tutorial->StartTutorial();
    EXPECT_FALSE(tutorial->IsRunning());
    EXPECT_EQ(tutorial->CurrentStep(), nullptr);
}

TEST_F(TutorialManagerTest, StartingAgainWhileRunningDoesNotStartTheStepTwice) {
    Add("only");
    tutorial->StartTutorial();
    tutorial->StartTutorial();
    EXPECT_EQ(journal, (std::vector<std::string>{"only started"}));
}

}  // namespace
}  // namespace hexfall::test
