#pragma once

// The shipped game scene, booted from the boot scene as the game does, with presses by name.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/scenes/GameScenes.h"
#include "support/ShippedGameFixture.h"

namespace testing_support {

class GameSceneFixture : public ShippedGameFixture {
protected:
    void Play(bool testVersion) {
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
        for (int i = 0; i < 60 && !engine.Find("UpgradesButton"); ++i) Frames(1);
        ASSERT_NE(engine.Find("UpgradesButton"), nullptr);
        Frames(2);
    }
    void Press(const char* name) {
        auto* o = engine.Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<engine::Button>()->Press();
        Frames(30);
    }
};

}  // namespace testing_support
