#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace testing_support {

// A headless engine with an empty active scene, stepped with a fixed time step.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        engine.RegisterScene(0, {"Test", [](engine::Engine&) {}});
        engine.LoadSceneNow(0);
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    engine::SceneObject& Make(const std::string& name, engine::SceneObject* parent = nullptr) {
        return engine.CreateObject(name, parent);
    }

    std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
    engine::Engine engine;
};

// A component that writes every hook it receives to a shared journal.
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string tag)
        : journal_(journal), tag_(std::move(tag)) {}

protected:
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnFocus(bool f) override { Note(f ? "focus" : "blur"); }
    void OnPause(bool p) override { Note(p ? "pause" : "resume"); }
    void OnQuit() override { Note("quit"); }

private:
    void Note(const char* what) { journal_.push_back(tag_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string tag_;
};

}  // namespace testing_support
