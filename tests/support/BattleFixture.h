#pragma once

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitKinds.h"
#include "game/battle/UnitSpawner.h"
#include "game/data/EnemiesSO.h"
#include "game/data/GlobalParameters.h"
#include "game/economy/MoneyController.h"
#include "game/scenes/BattleTemplates.h"
#include "game/upgrades/GlobalParametersContext.h"
#include "support/Tables.h"
#include "support/VornFixture.h"
#include "vorn/saves/SaveCreator.h"

namespace testing_support {

// A battlefield with the real unit templates, the registry, a spawner, the parameters and
// money, stepped at 1/60 s.
class BattleFixture : public VornFixture {
protected:
    BattleFixture() {
        engine::Random::Seed(7);
        game::BattleTemplates::DefineLayers();
        game::BattleTemplates::ConfigurePhysics(engine);
        Tables t;
        t.Add("Parameters",
              "l,damage,p,hp,p,speed,p,lootAdded,p,orc_warrior,p,orc_archer,p\n"
              "0,0,10,0,10,0,10,0,10,10,10,10,10\n"
              "1,5,20,50,20,0.3,20,2.9,20,20,20,20,20\n"
              "2,9,30,80,30,0.5,30,4,30,30,30,30,30");
        t.Add("Enemies",
              "key,hp,dmg,loot,radius\n"
              "orc_warrior,100,10,0,0.4\norc_archer,60,8,0,0.95\n"
              "goblin,25,5,7,0.4\nwolf,40,5,9,0.4\nboss_goblin_king,300,30,100,0.7");
        parameters.LoadData(t.Map());
        enemies.LoadData(t.Map());
        Vorn::Saves::Data::Load("");
        Vorn::SaveCreator::Create(nullptr, &parameters);

        engine.Build([&] {
            auto& root = Make("Battle");
            context = &root.AddComponent<game::GlobalParametersContext>();
            context->so = &parameters;
            money = &root.AddComponent<game::MoneyController>();
            registry = &Make("BattleManager", &root).AddComponent<game::BattleManager>();
            units = &Make("Units", &root);
            spawner = &Make("Spawner", &root).AddComponent<game::UnitSpawner>();
            spawner->parent = units;
            spawner->enemies = &enemies;
            spawner->allyTemplate = game::BattleTemplates::Ally();
            spawner->enemyTemplate = game::BattleTemplates::Enemy();
            spawner->bossTemplate = game::BattleTemplates::Boss();
            host = &Make("Host", &root).AddComponent<Host>();
        });
        context->Initialize();
        money->Initialize();
    }

    struct Host : engine::Component {};

    // An orc at an exact spot, registered, initialised and chasing, its loop on the spawner.
    game::Unit* Orc(const std::string& key, engine::Vec2 at) {
        spawner->X = {at.x, at.x};
        spawner->Y = {at.y, at.y};
        return spawner->SpawnUnit(*enemies.GetEnemy(key));
    }
    // How an enemy starts: awake (its stage woken: component on, loop running on the host),
    // still (woken, its loop not started: it stands where it is put and does nothing), or
    // asleep (as the spawner leaves it, like the enemies of a stage ahead).
    enum class Wake { Awake, Still, Asleep };
    game::Unit* Foe(const std::string& key, engine::Vec2 at, Wake wake = Wake::Awake) {
        game::Unit* u = spawner->SpawnEnemy(at, key);
        if (u && wake != Wake::Asleep) u->Enabled(true);
        if (u && wake == Wake::Awake) host->StartRoutine(u->UpdateState());
        return u;
    }
    int Balance() { return Vorn::Saves::Int["money"].Value(); }

    game::GlobalParameters parameters;
    game::EnemiesSO enemies;
    game::GlobalParametersContext* context = nullptr;
    game::MoneyController* money = nullptr;
    game::BattleManager* registry = nullptr;
    game::UnitSpawner* spawner = nullptr;
    engine::SceneObject* units = nullptr;
    Host* host = nullptr;
};

}  // namespace testing_support
