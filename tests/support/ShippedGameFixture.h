#pragma once

// Scenes built from the shipped tables: the game data loaded once per test, and every scene
// object torn down before the data it points at.
#include "engine/platform/Paths.h"
#include "game/data/GameData.h"
#include "support/VornFixture.h"
#include "vorn/tables/GoogleTables.h"

namespace testing_support {

class ShippedGameFixture : public VornFixture {
protected:
    ShippedGameFixture() {
        Vorn::GoogleTables::ResetForTests();
        data.LoadFromDirectory(engine::AssetsDirectory() / "tables");
    }
    void TearDown() override {
        for (engine::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
            for (auto* root : scene->Roots()) root->Destroy();
        Frames(1);
    }
    // The boot scene's index; 0 is the fixture's own empty scene.
    static constexpr int kBoot = 7;
    game::GameData data;
};

}  // namespace testing_support
