/*
 * Gives engine tests a temporary asset folder, an engine on it and a component that records its
 * callbacks. Tests write their files, call MakeEngine, run frames and compare what Take returns.
 * The record is one list shared by the whole test program, so the fixture empties it at the start
 * of each test.
 */
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/temp_dir.hpp"

namespace hexfall::test {

/// Every callback of every Recorder lands here as "<object>:<callback>".
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Recorder : public engine::Component {
  public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        // Off by default, because the number of fixed steps depends on the frame length and would
        // clutter the other tests' lists.
        if (recordFixed)
            Note("FixedUpdate");
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Deserialize(engine::FieldReader& fields) override { fields.Read("label", label); }

    std::string label;
    bool recordFixed = false;

  private:
    void Note(const char* what) {
        // Gives "Obj:Update", or "Obj/left:Update" for a recorder labelled "left".
        Calls().push_back(GetGameObject().name + (label.empty() ? "" : "/" + label) + ":" + what);
    }
};

/// An engine on a throw-away asset folder; tests write the files they need into it.
class EngineTest : public ::testing::Test {
  public:
    EngineTest() {
        Calls().clear();
        std::filesystem::create_directories(assets.Path() / "Resources" / "Prefabs");
        std::filesystem::create_directories(assets.Path() / "Scenes");
    }

    engine::Engine& MakeEngine() {
        engine::EngineConfig config;
        config.assetDir = assets.Path();
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->GetComponentTypes().Register<Recorder>("Recorder");
        return *engine_;
    }

    void WriteFile(const std::string& relative, const std::string& text) {
        const auto path = assets.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is closed and complete when this statement ends.
        std::ofstream(path) << text;
    }

    /// Calls recorded since the last Take.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(Calls());
        return out;
    }

    // Needs MakeEngine first; until then engine_ is null.
    void Frame(float dt = 1.0f / 60.0f) { engine_->Tick(dt); }

    LogCapture logs;
    TempDir assets;
    // Declared last and so destroyed first, while the folder and the log capture still exist.
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace hexfall::test
