#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace engine {

// The clocks of one frame.
struct FrameTime {
    double deltaTime = 0;          // game time, scaled by the time scale
    double unscaledDeltaTime = 0;  // real time
    double time = 0;               // game seconds since the start
    double unscaledTime = 0;       // real seconds since the start
    uint64_t frameCount = 0;
};

// Where a system runs within a frame.
enum class FramePhase { Input, Late, Physics, Render };

// Owns the scenes, the components' lifecycle, the frame loop and the routines. One frame:
// input systems, first-frame and each-frame hooks, routines, late systems (tweens), physics,
// end-of-frame destructions, the scene switch if one was requested, render systems.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the last one created that still lives).
    static Engine& Current();
    static bool HasCurrent();

    // Scenes by build index.
    void RegisterScene(int buildIndex, SceneDefinition definition);
    // Loads a scene now, replacing the current one (for start-up and tests).
    void LoadSceneNow(int buildIndex);
    // Requests a scene; it replaces the current one after the current frame.
    void LoadScene(int buildIndex);
    std::optional<int> PendingScene() const { return pendingScene_; }
    // Whether the current scene's components have had their first frame. A scene requested in
    // a frame is built at its end, after the frame's hooks: a picture of that frame would show
    // every object as built, before its first frame set it up, so drivers show none.
    bool SceneStarted() const { return time_.frameCount > sceneBuiltFrame_; }
    Scene& ActiveScene() { return *scene_; }
    Scene& PersistentScene() { return *persistent_; }
    SceneObject* Find(std::string_view name) const;

    // Objects. A new object is a root of the active scene unless a parent is given.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Template& t, Vec2 position, SceneObject* parent = nullptr);
    // Runs build with lifecycle hooks held back until it returns, as a scene load does.
    void Build(const std::function<void()>& build);

    // Runs one frame of realDelta seconds of real time.
    void Step(double realDelta);
    const FrameTime& Time() const { return time_; }
    float TimeScale() const { return timeScale_; }
    void TimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void TargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Systems are plain callbacks run in their phase, in the order added.
    using SystemId = uint64_t;
    SystemId AddSystem(FramePhase phase, std::function<void(const FrameTime&)> fn);
    void RemoveSystem(SystemId id);

    // The application's notices, sent to every enabled component on an active object.
    void SendFocus(bool hasFocus);
    void SendPause(bool paused);
    void SendQuit();
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Whether a frame is running (between its start and its end).
    bool InFrame() const { return inFrame_; }
    // Whether a scene was ever loaded (or is being loaded now).
    bool SceneLoaded() const { return sceneLoaded_; }

    size_t ComponentCount() const { return liveComponents_; }
    size_t RoutineCount() const;

private:
    friend class SceneObject;
    friend class Component;

    struct RoutineSlot {
        uint64_t id;
        Component* host;
        Routine routine;
        uint64_t waitFrame;  // frame in which the current wait began
        RoutineWait::Kind waitKind = RoutineWait::Kind::NextFrame;
        double waitRemaining = 0;  // seconds left of a timed wait
        bool stopped = false;
        bool running = false;
    };

    void OnComponentAttached(Component& c);
    void ActivateTree(SceneObject& root);
    void DeactivateTree(SceneObject& root);
    void RunCreated(Component& c);
    void SetLive(Component& c, bool live);
    void Guard(Component& c, const char* hook, const std::function<void()>& fn);
    void RequestDestroy(SceneObject& o);
    void RequestDestroy(Component& c);
    void FlushDestroys();
    void TearDown(SceneObject& o);
    void TearDown(Component& c);
    void DestroyScene(std::unique_ptr<Scene>& scene);
    void CompactComponents();
    static void CompactList(std::vector<Component*>& list, size_t Component::*slot);
    void RunFrameHooks();
    void RunRoutines();
    bool Resume(size_t index);
    RoutineHandle StartRoutine(Component& host, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void Stop(RoutineSlot& slot);
    void StopRoutines(Component& host);
    void RunSystems(FramePhase phase);
    void Broadcast(const std::function<void(Component&)>& fn);
    bool WaitDone(RoutineSlot& slot);

    std::map<int, SceneDefinition> definitions_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;
    // What Find found lately, right while the scene's structure stays the same: the bot and the
    // interface ask for the same few names again and again within a frame. The entries keep
    // their strings between rounds, so a round does not allocate.
    struct FoundByName {
        std::string name;
        SceneObject* object = nullptr;
    };
    mutable std::vector<FoundByName> found_;
    mutable size_t foundCount_ = 0;
    mutable uint64_t foundVersion_ = 0;
    std::optional<int> pendingScene_;
    uint64_t sceneBuiltFrame_ = 0;

    std::vector<Component*> components_;  // creation order; null where destroyed
    // Side lists, also in creation order and null where an entry left: the components that
    // may have each-frame work, and those whose first frame is still to come.
    std::vector<Component*> framed_;
    std::vector<Component*> starting_;
    size_t framedHoles_ = 0;
    size_t liveComponents_ = 0;
    bool needsCompact_ = false;
    int buildDepth_ = 0;
    std::vector<Handle<Component>> heldBack_;  // attached during a build

    std::vector<Handle<SceneObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;

    std::vector<RoutineSlot> routines_;  // by value: the frame loop reads them in a row
    uint64_t nextRoutineId_ = 1;

    struct System {
        SystemId id;
        FramePhase phase;
        // Shared, so a frame holds it by a pointer copy instead of copying what it captured.
        std::shared_ptr<const std::function<void(const FrameTime&)>> fn;
    };
    std::vector<System> systems_;
    SystemId nextSystemId_ = 1;

    FrameTime time_;
    float timeScale_ = 1;
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    bool sceneLoaded_ = false;
    Engine* previous_ = nullptr;
};

// Game code reads the clocks through these, as it would a static time class.
struct Time {
    static float deltaTime() { return float(Engine::Current().Time().deltaTime); }
    static float unscaledDeltaTime() { return float(Engine::Current().Time().unscaledDeltaTime); }
    static double time() { return Engine::Current().Time().time; }
    static double unscaledTime() { return Engine::Current().Time().unscaledTime; }
    static uint64_t frameCount() { return Engine::Current().Time().frameCount; }
    static float timeScale() { return Engine::Current().TimeScale(); }
    static void timeScale(float s) { Engine::Current().TimeScale(s); }
};

}  // namespace engine
