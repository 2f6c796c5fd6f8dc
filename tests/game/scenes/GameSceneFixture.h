#pragma once

// The shipped game scene, booted from the boot scene as the game does, with presses by name.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/scenes/GameScenes.h"
#include "support/ShippedGameFixture.h"

namespace testing_support {

class GameSceneFixture : public ShippedGameFixture {
protected:
    // Boots to the game scene and plays `framesAfter` frames of it (0: stops in the frame it
    // was built, which no driver shows; 1: its first picture).
    void Play(bool testVersion, int framesAfter = 2) {
        Boot(testVersion);
        for (int i = 0; i < 60 && !engine.Find("UpgradesButton"); ++i) Frames(1);
        ASSERT_NE(engine.Find("UpgradesButton"), nullptr);
        Frames(framesAfter);
    }
    // Registers the game's scenes and builds the boot scene, which loads the game scene.
    void Boot(bool testVersion) {
        game::RunSettings settings;
        settings.data = &data;
        settings.testVersion = testVersion;
        settings.language = Vorn::Language::EN;
        engine.RegisterScene(
            kBoot, {"Boot", [settings](engine::Engine& e) { game::BuildBootScene(e, settings); }});
        engine.RegisterScene(game::kGameSceneIndex, {"Game", [settings](engine::Engine& e) {
                                                         game::BuildGameScene(e, settings);
                                                     }});
        engine.LoadSceneNow(kBoot);
    }
    void Press(const char* name) {
        auto* o = engine.Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<engine::Button>()->Press();
        Frames(30);
    }
};

}  // namespace testing_support
