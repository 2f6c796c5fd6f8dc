/*
 * Runs a game frame by frame: Step advances the clocks, runs systems, component hooks and
 * routines, then carries out queued destructions and a requested scene switch before rendering. A
 * component enters through OnComponentAttached, and flags on it record whether it was created,
 * enabled and given its first frame. The component lists hold raw pointers, and each component
 * stores its own index in them, so leaving a list means nulling one entry and compaction closes
 * the holes later. Exceptions from hooks are logged, so one failing component does not stop the
 * frame for the others.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/record/Journal.h"
#include "engine/record/StateHash.h"

namespace engine {
namespace {

// Constructing an engine puts it here and keeps the earlier one in previous_, so a nested engine
// hands back to the outer one when it is destroyed.
Engine* current = nullptr;
// The application's notices to the current engine, as records hold them.
const journal::Kind kFocus("focus", "b", [](const journal::Fields& f) {
    // Any text other than "1" counts as false, and with no engine running the notice is dropped.
    if (Engine::HasCurrent()) Engine::Current().SendFocus(f[0] == "1");
});
const journal::Kind kPause("pause", "b", [](const journal::Fields& f) {
    if (Engine::HasCurrent()) Engine::Current().SendPause(f[0] == "1");
});

// The clocks, and how much lives: what a replay must agree on first.
const StatePart kTime("time", [](StateHasher& h) {
    if (!Engine::HasCurrent()) return;
    const Engine& e = Engine::Current();
    h.Add(e.Time().frameCount);
    h.Add(e.Time().time);
    h.Add(e.Time().unscaledTime);
    h.Add(e.TimeScale());
});
const StatePart kObjects("objects", [](StateHasher& h) {
    if (!Engine::HasCurrent()) return;
    Engine& e = Engine::Current();
    // Counts are widened to 64-bit types so that what is hashed does not depend on the platform's
    // size_t.
    h.Add(uint64_t(e.ComponentCount()));
    h.Add(uint64_t(e.RoutineCount()));
    h.Add(int64_t(e.ActiveScene().BuildIndex()));
});
// Timed waits end when the remaining time is within this of zero, so that a fixed step that
// adds up to the wait (30 frames of 1/60 s for 0.5 s) ends it on the expected frame.
constexpr double kWaitEpsilon = 1e-6;

}  // namespace

// Starts with an empty scene of index -1, so scene_ is not null and objects can be created before
// the first load.
Engine::Engine()
    : scene_(std::make_unique<Scene>("", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      previous_(current) {
    // The initializer list has already saved the old value in previous_; setting this any earlier
    // would lose it.
    current = this;
}

Engine::~Engine() {
    // Scenes go first, because their teardown runs OnDisabled and OnDestroyed hooks, which may
    // still use the routine list and Current().
    DestroyScene(scene_);
    DestroyScene(persistent_);
    routines_.clear();
    // An engine that is not the current one leaves the pointer alone.
    if (current == this) current = previous_;
}

Engine& Engine::Current() {
    if (!current) throw InvalidOperationError("No engine is running");
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

// ---- Scenes ---------------------------------------------------------------------------------

void Engine::RegisterScene(int buildIndex, SceneDefinition definition) {
    if (definitions_.count(buildIndex))
        throw DuplicateKeyError("Scene build index " + std::to_string(buildIndex) +
                                " is already registered");
    definitions_[buildIndex] = std::move(definition);
}

void Engine::LoadScene(int buildIndex) {
    if (!definitions_.count(buildIndex))
        throw KeyNotFoundError("No scene with build index " + std::to_string(buildIndex));
    // Only the index is kept, so a second request in the same frame replaces the first. The check
    // above makes an unknown index fail at the caller instead of at the end of the frame.
    pendingScene_ = buildIndex;
}

void Engine::LoadSceneNow(int buildIndex) {
    auto it = definitions_.find(buildIndex);
    if (it == definitions_.end())
        throw KeyNotFoundError("No scene with build index " + std::to_string(buildIndex));
    // Dropped before any hook runs, so a LoadScene called by a hook during this load stays pending
    // for a later frame.
    pendingScene_.reset();
    sceneLoaded_ = true;
    // SceneStarted compares with this: a scene built at the end of frame 7 counts as started from
    // frame 8, when its components get OnFirstFrame.
    sceneBuiltFrame_ = time_.frameCount;
    // The old scene's hooks finish before the new scene exists. Objects of the persistent scene
    // are not touched.
    DestroyScene(scene_);
    scene_ = std::make_unique<Scene>(it->second.name, buildIndex);
    // References into a std::map survive insertions, so this stays valid if the build registers
    // further scenes.
    const auto& build = it->second.build;
    // Hooks wait for the whole scene, so an OnCreated can find objects that the definition makes
    // after its own.
    Build([&] { build(*this); });
}

SceneObject* Engine::Find(std::string_view name) const {
    // A scene switch creates and destroys objects, so it changes the version too.
    if (foundVersion_ != SceneObject::StructureVersion()) {
        foundVersion_ = SceneObject::StructureVersion();
        foundCount_ = 0;
    }
    // A name that was not found is remembered too, as null, so asking again for an absent object
    // does not search the scenes again.
    for (size_t i = 0; i < foundCount_; ++i)
        if (found_[i].name == name) return found_[i].object;
    // The active scene comes first, so its object hides one of the same name in the persistent
    // scene.
    SceneObject* o = scene_->FindObject(name);
    if (!o) o = persistent_->FindObject(name);
    constexpr size_t kKept = 24;
    // Beyond 24 names in one round, further names are searched for each time, which keeps the scan
    // above short.
    if (foundCount_ < kKept) {
        // The vector grows only when this round holds more names than any round before; otherwise
        // an old entry is overwritten.
        if (foundCount_ == found_.size()) found_.emplace_back();
        found_[foundCount_].name.assign(name);
        found_[foundCount_].object = o;
        ++foundCount_;
    }
    return o;
}

// ---- Objects --------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    // Moving the unique_ptr passes on ownership but leaves the object where it is, so this
    // reference stays good.
    SceneObject& ref = *object;
    if (parent) {
        parent->AdoptChild(std::move(object));
    } else {
        ref.scene_ = scene_.get();
        scene_->roots_.push_back(std::move(object));
    }
    return ref;
}

SceneObject& Engine::Instantiate(const Template& t, Vec2 position, SceneObject* parent) {
    SceneObject* made = nullptr;
    // Hooks see the object with its position and all its components in place. Inside an outer
    // Build they wait for that one to end.
    Build([&] {
        made = &CreateObject(t.name, parent);
        // Set before the template's build, so code there can already read the position.
        made->Position(position);
        if (t.build) t.build(*made);
    });
    // If the template's build throws, Build throws again, so this is reached only with made set.
    return *made;
}

void Engine::Build(const std::function<void()>& build) {
    ++buildDepth_;
    auto finish = [this] {
        // Only the outermost build releases the components: going from depth 2 to 1 does nothing,
        // from 1 to 0 runs the hooks.
        if (--buildDepth_ > 0) return;
        // Moved out first, because a hook run below may start a build of its own and fill
        // heldBack_ again.
        auto held = std::move(heldBack_);
        heldBack_.clear();
        // All flags are cleared before the first hook runs, so a hook that activates a tree can
        // bring up components that stand later in this list. The created_ check and SetLive then
        // keep them from being brought up twice.
        for (auto& h : held)
            if (auto* c = h.Get()) c->heldBack_ = false;
        for (auto& h : held) {
            Component* c = h.Get();
            // An earlier hook in this loop may have destroyed or deactivated this one. On an
            // inactive object OnCreated is left to ActivateTree.
            if (!c || c->destroying_ || !c->object_->ActiveInHierarchy()) continue;
            if (!c->created_) RunCreated(*c);
            if (c->IsActiveAndEnabled()) SetLive(*c, true);
        }
    };
    try {
        build();
    } catch (...) {
        // Without this a failed build would leave the depth raised, and every component attached
        // later would be held back for good.
        finish();
        throw;
    }
    finish();
}

void Engine::OnComponentAttached(Component& c) {
    // The index lets TearDown clear this component's entry without a search.
    c.slot_ = components_.size();
    components_.push_back(&c);
    ++liveComponents_;
    if (buildDepth_ > 0) {
        c.heldBack_ = true;
        heldBack_.emplace_back(&c);
        return;
    }
    if (!c.object_->ActiveInHierarchy()) return;
    RunCreated(c);
    // Asked only after OnCreated, since that hook may disable the component or deactivate its
    // object.
    if (c.IsActiveAndEnabled()) SetLive(c, true);
}

// Turns an exception into a log entry, so the caller's loop and bookkeeping continue as if the
// hook had returned.
template <typename F>
static void GuardHook(const char* hook, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(hook) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(hook) + ": unknown error");
    }
}

void Engine::Guard(Component&, const char* hook, const std::function<void()>& fn) {
    GuardHook(hook, fn);
}

void Engine::RunCreated(Component& c) {
    // Set before the hook, so activating the object from within OnCreated does not run it a second
    // time.
    c.created_ = true;
    c.createdFrame_ = time_.frameCount;
    GuardHook("OnCreated", [&] { c.OnCreated(); });
}

void Engine::SetLive(Component& c, bool live) {
    if (c.live_ == live) return;
    // Changed before the hook, so a nested call with the same value returns at the check above.
    c.live_ = live;
    // Only live components wait for their first frame: the frame loop never reads the ones
    // on inactive objects.
    if (live && !c.started_ && c.startSlot_ == SIZE_MAX) {
        // SIZE_MAX stands for "not listed"; the size before the push is the index of the new
        // entry.
        c.startSlot_ = starting_.size();
        starting_.push_back(&c);
    } else if (!live && c.startSlot_ < starting_.size() && starting_[c.startSlot_] == &c) {
        // A component disabled before its first frame gives up its place and joins at the end when
        // it is enabled again.
        starting_[c.startSlot_] = nullptr;
        c.startSlot_ = SIZE_MAX;
    }
    if (live)
        GuardHook("OnEnabled", [&] { c.OnEnabled(); });
    else
        GuardHook("OnDisabled", [&] { c.OnDisabled(); });
}

void Engine::ActivateTree(SceneObject& root) {
    // Loops by index, because a hook may attach components or children and so reallocate the
    // vector.
    for (size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        // Checked again for each component, since the previous one's hook may have deactivated
        // this object. Held-back components are left to Build.
        if (c.heldBack_ || c.destroying_ || !root.ActiveInHierarchy()) continue;
        if (!c.created_) RunCreated(c);
        if (c.IsActiveAndEnabled()) SetLive(c, true);
    }
    for (size_t i = 0; i < root.children_.size(); ++i) {
        SceneObject& child = *root.children_[i];
        // A child switched off itself stays off, with everything below it.
        if (child.activeSelf_ && root.ActiveInHierarchy()) ActivateTree(child);
    }
}

void Engine::DeactivateTree(SceneObject& root) {
    for (size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        // Routines end before OnDisabled runs, so none of them resumes on a disabled object.
        if (c.routineCount_) StopRoutines(c);
        if (c.live_) SetLive(c, false);
    }
    for (size_t i = 0; i < root.children_.size(); ++i) {
        SceneObject& child = *root.children_[i];
        if (child.activeSelf_) DeactivateTree(child);
    }
}

// ---- Destruction ----------------------------------------------------------------------------

void Engine::RequestDestroy(SceneObject& o) {
    if (o.destroying_) return;
    o.destroying_ = true;
    destroyObjects_.emplace_back(&o);
}

void Engine::RequestDestroy(Component& c) {
    if (c.destroying_) return;
    // From here on the component gets no OnFrame call and no broadcast notice, although it lives
    // until FlushDestroys.
    c.destroying_ = true;
    SceneObject::StructureChanged();  // lookups no longer find it
    destroyComponents_.emplace_back(&c);
}

void Engine::TearDown(Component& c) {
    SceneObject::StructureChanged();
    if (c.routineCount_) StopRoutines(c);
    if (c.live_) SetLive(c, false);
    // Only a component that had OnCreated gets OnDestroyed; one that was never activated goes
    // silently.
    if (c.created_) GuardHook("OnDestroyed", [&] { c.OnDestroyed(); });
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
        // Nulled instead of erased, so the indexes stored in the other components stay right.
        components_[c.slot_] = nullptr;
        --liveComponents_;
        needsCompact_ = true;
    }
    if (c.frameSlot_ < framed_.size() && framed_[c.frameSlot_] == &c) {
        framed_[c.frameSlot_] = nullptr;
        ++framedHoles_;
    }
    if (c.startSlot_ < starting_.size() && starting_[c.startSlot_] == &c)
        starting_[c.startSlot_] = nullptr;
    c.frameSlot_ = c.startSlot_ = SIZE_MAX;
}

void Engine::TearDown(SceneObject& o) {
    o.destroying_ = true;
    // Every component of the tree is disabled before any is destroyed.
    std::vector<SceneObject*> tree{&o};
    // The vector is both queue and result, which puts parents before children: a root with
    // children A and B, where A has a child C, gives root, A, B, C.
    for (size_t i = 0; i < tree.size(); ++i)
        for (auto& child : tree[i]->children_) tree.push_back(child.get());
    for (SceneObject* node : tree)
        for (size_t i = 0; i < node->components_.size(); ++i) {
            Component& c = *node->components_[i];
            if (c.routineCount_) StopRoutines(c);
            if (c.live_) SetLive(c, false);
        }
    for (SceneObject* node : tree)
        for (size_t i = 0; i < node->components_.size(); ++i) TearDown(*node->components_[i]);
}

void Engine::FlushDestroys() {
    // Hooks run by a teardown may request more destructions, so this repeats until both lists are
    // empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : components) {
            Component* c = h.Get();
            if (!c) continue;
            TearDown(*c);
            auto& list = c->object_->components_;
            list.erase(std::find_if(list.begin(), list.end(),
                                    [c](const auto& p) { return p.get() == c; }));
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& h : objects) {
            SceneObject* o = h.Get();
            // An object that went with its parent earlier in this pass is already gone.
            if (!o) continue;
            TearDown(*o);
            if (h.Get()) o->Detach();  // the unique_ptr returned here deletes the tree
        }
    }
}

void Engine::DestroyScene(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    for (auto* root : scene->Roots()) RequestDestroy(*root);
    // This also carries out requests that were already waiting, whichever scene they concern.
    FlushDestroys();
    scene->roots_.clear();
}

void Engine::CompactList(std::vector<Component*>& list, size_t Component::*slot) {
    size_t out = 0;
    for (Component* c : list) {
        if (!c) continue;
        // Writing never overtakes reading, so the list is packed in place and keeps its order: A,
        // null, B becomes A, B, and B's index drops from 2 to 1.
        c->*slot = out;
        list[out++] = c;
    }
    list.resize(out);
}

void Engine::CompactComponents() {
    // Needs more than 64 holes that are also over a quarter of the list: 65 holes are closed in a
    // list of 200 (260 > 200) but not in one of 300.
    if (framedHoles_ > 64 && framedHoles_ * 4 > framed_.size()) {
        CompactList(framed_, &Component::frameSlot_);
        framedHoles_ = 0;
    }
    // Holes are skipped wherever the list is read; closing them costs a pass over every
    // component, so it waits until a good share of the list is holes.
    const size_t holes = components_.size() - liveComponents_;
    if (!needsCompact_ || holes <= 64 || holes * 4 <= components_.size()) return;
    size_t out = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!components_[i]) continue;
        components_[i]->slot_ = out;
        components_[out++] = components_[i];
    }
    components_.resize(out);
    needsCompact_ = false;
}

// ---- Frame ----------------------------------------------------------------------------------

void Engine::Step(double realDelta) {
    realDelta = journal::FrameDelta(realDelta);
    // A negative delta counts as zero, so the clocks do not run backwards.
    if (realDelta < 0) realDelta = 0;
    inFrame_ = true;
    // Raised before any hook, so whatever is created during this frame carries its number.
    time_.frameCount++;
    time_.unscaledDeltaTime = realDelta;
    // A real delta of 0.02 s at time scale 0.5 gives 0.01 s of game time; at scale 0 game time
    // stands still.
    time_.deltaTime = realDelta * timeScale_;
    time_.unscaledTime += realDelta;
    time_.time += time_.deltaTime;

    RunSystems(FramePhase::Input);
    RunFrameHooks();
    RunRoutines();
    RunSystems(FramePhase::Late);
    RunSystems(FramePhase::Physics);
    FlushDestroys();
    if (pendingScene_) LoadSceneNow(*pendingScene_);
    // Packing moves entries, so it waits until the loops over hooks have ended.
    CompactComponents();
    RunSystems(FramePhase::Render);
    inFrame_ = false;
}

void Engine::RunFrameHooks() {
    const uint64_t frame = time_.frameCount;
    // Measured once, so components listed by the hooks below wait for the next frame.
    const size_t starts = starting_.size();
    size_t gone = 0;
    for (size_t i = 0; i < starts; ++i) {
        Component* c = starting_[i];
        if (!c || c->destroying_) {
            ++gone;
            continue;
        }
        // A component created in frame 10 gets its first frame in frame 11 at the earliest.
        if (c->createdFrame_ >= frame) continue;
        starting_[i] = nullptr;
        ++gone;
        c->startSlot_ = SIZE_MAX;
        // Set before the hook, so disabling and enabling the component inside OnFirstFrame does
        // not list it again.
        c->started_ = true;
        GuardHook("OnFirstFrame", [c] { c->OnFirstFrame(); });
        // From its first frame on, a component is called each frame until its OnFrame turns
        // out to be the base one.
        if (!c->destroying_ && c->frameSlot_ == SIZE_MAX) {
            c->frameSlot_ = framed_.size();
            framed_.push_back(c);
        }
    }
    // Components whose first frame is still to come (any created just now) stay listed, in
    // order.
    if (gone > 0) CompactList(starting_, &Component::startSlot_);

    // Measured after the loop above, so a component gets its first OnFrame in the same frame as
    // OnFirstFrame.
    const size_t n = framed_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = framed_[i];
        // Disabled components keep their entry and are passed over, so enabling them again needs
        // no new listing.
        if (!c || !c->live_ || !c->started_ || c->destroying_) continue;
        GuardHook("OnFrame", [c] { c->OnFrame(); });
        if (c->noFrameHook_ && framed_[i] == c) {
            framed_[i] = nullptr;
            c->frameSlot_ = SIZE_MAX;
            ++framedHoles_;
        }
    }
}

Engine::SystemId Engine::AddSystem(FramePhase phase, std::function<void(const FrameTime&)> fn) {
    SystemId id = nextSystemId_++;
    systems_.push_back(
        {id, phase, std::make_shared<const std::function<void(const FrameTime&)>>(std::move(fn))});
    return id;
}

void Engine::RemoveSystem(SystemId id) {
    std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

void Engine::RunSystems(FramePhase phase) {
    // The size is read on each turn, so a system added during this pass for the same phase still
    // runs in it.
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].phase != phase) continue;
        const auto fn = systems_[i].fn;  // a system may remove itself
        try {
            (*fn)(time_);
        } catch (const std::exception& e) {
            Log::Error(std::string("System: ") + e.what());
        }
    }
}

// ---- Routines -------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& host, Routine routine) {
    if (!routine.Valid() || host.destroying_ || !host.object_->ActiveInHierarchy()) return {};
    const uint64_t id = nextRoutineId_++;
    routines_.push_back(RoutineSlot{id, &host, std::move(routine), 0});
    // Counted before the first step, because StopRoutines relies on the count to find a routine
    // that stops its host's routines.
    ++host.routineCount_;
    // The first step runs at once, up to the first wait, before the caller gets the handle.
    Resume(routines_.size() - 1);
    return RoutineHandle{id};
}

bool Engine::Resume(size_t index) {
    // Tells Stop not to destroy the coroutine while it executes; only a suspended one may be
    // destroyed.
    routines_[index].running = true;
    routines_[index].routine.Raw().resume();
    // The step may have started routines, and the list may have moved.
    RoutineSlot& slot = routines_[index];
    slot.running = false;
    // Marks the routine as stepped in this frame, so RunRoutines leaves it until the next.
    slot.waitFrame = time_.frameCount;
    auto& promise = slot.routine.Raw().promise();
    // An exception that escaped the routine is kept in its promise; it is logged here and ends
    // this routine alone.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine: ") + e.what());
        } catch (...) {
            Log::Error("Routine: unknown error");
        }
        promise.error = nullptr;
        Stop(slot);
    }
    if (!slot.stopped && slot.routine.Done()) Stop(slot);
    if (slot.stopped) {
        slot.routine.Reset();  // it may have stopped itself while it ran
        return false;
    }
    // The timed waits are counted down in the slot, so the frame loop reads the list only.
    slot.waitKind = promise.wait.kind;
    slot.waitRemaining = promise.wait.remaining;
    return true;
}

bool Engine::WaitDone(RoutineSlot& slot) {
    switch (slot.waitKind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::GameSeconds:
            // Time scale 0 freezes this wait, while a RealSeconds wait goes on counting.
            slot.waitRemaining -= time_.deltaTime;
            return slot.waitRemaining <= kWaitEpsilon;
        case RoutineWait::Kind::RealSeconds:
            slot.waitRemaining -= time_.unscaledDeltaTime;
            return slot.waitRemaining <= kWaitEpsilon;
        case RoutineWait::Kind::Condition: {
            const RoutineWait& wait = slot.routine.Raw().promise().wait;
            // A missing condition counts as met.
            return !wait.condition || wait.condition();
        }
    }
    return true;
}

void Engine::RunRoutines() {
    const uint64_t frame = time_.frameCount;
    // Routines started during the loop have already had their first step, so they are not visited.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].stopped || routines_[i].waitFrame >= frame) continue;
        bool done;
        try {
            done = WaitDone(routines_[i]);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine condition: ") + e.what());
            // A condition that throws ends its routine; otherwise it would be asked again each
            // frame.
            Stop(routines_[i]);
            continue;
        }
        if (done) Resume(i);
    }
    // Erased only after the loop, since erasing inside it would shift the indexes in use.
    std::erase_if(routines_, [](const RoutineSlot& s) { return s.stopped && !s.running; });
}

void Engine::Stop(RoutineSlot& slot) {
    if (slot.stopped) return;
    slot.stopped = true;
    --slot.host->routineCount_;
    // A routine that stops itself finishes its current step; its frame goes afterwards.
    if (!slot.running) slot.routine.Reset();
}

void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle.Valid()) return;
    // Routines are listed in the order they started, so by rising id.
    auto it = std::lower_bound(routines_.begin(), routines_.end(), handle.id,
                               [](const RoutineSlot& slot, uint64_t id) { return slot.id < id; });
    // If the slot is already erased, the search lands on a later id or the end, and nothing is
    // stopped.
    if (it != routines_.end() && it->id == handle.id) Stop(*it);
}

void Engine::StopRoutines(Component& host) {
    // Each Stop lowers the host's count, so the scan ends once its last routine is found.
    for (size_t i = 0; i < routines_.size() && host.routineCount_ > 0; ++i)
        if (routines_[i].host == &host) Stop(routines_[i]);
}

size_t Engine::RoutineCount() const {
    size_t n = 0;
    // Stopped slots stay listed until RunRoutines erases them, so the list's size could be too
    // high.
    for (const RoutineSlot& s : routines_) n += !s.stopped;
    return n;
}

// ---- Notices --------------------------------------------------------------------------------

void Engine::Broadcast(const std::function<void(Component&)>& fn) {
    // A component attached by one of the calls is not reached in this round.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->live_ && !c->destroying_) fn(*c);
    }
}

void Engine::SendFocus(bool hasFocus) {
    if (!journal::Take(kFocus.name(), [&] { return journal::Fields{hasFocus ? "1" : "0"}; }))
        return;
    Broadcast([hasFocus](Component& c) { GuardHook("OnFocus", [&] { c.OnFocus(hasFocus); }); });
}

void Engine::SendPause(bool paused) {
    if (!journal::Take(kPause.name(), [&] { return journal::Fields{paused ? "1" : "0"}; })) return;
    Broadcast([paused](Component& c) { GuardHook("OnPause", [&] { c.OnPause(paused); }); });
}

void Engine::SendQuit() {
    // Unlike focus and pause, this notice does not go through the journal.
    Broadcast([](Component& c) { GuardHook("OnQuit", [&] { c.OnQuit(); }); });
}

}  // namespace engine
