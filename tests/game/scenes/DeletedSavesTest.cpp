// The developer's "Delete saves" in the running game: what the scene held in memory must not
// come back with the next purchase.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/scenes/GameSceneFixture.h"
#include "vorn/saves/Saves.h"

namespace {

class DeletedSavesTest : public testing_support::GameSceneFixture {
protected:
    int Saved(const char* key) { return Vorn::Saves::Int[key].Value(); }
    // Looks the button up once and runs no frame between presses, unlike the fixture's Press,
    // which runs 30 after each.
    void PressTimes(const char* name, int times) {
        auto* o = engine.Find(name);
        ASSERT_NE(o, nullptr) << name;
        for (int i = 0; i < times; ++i) o->GetComponent<engine::Button>()->Press();
        Frames(2);
    }
};

TEST_F(DeletedSavesTest, TheNextPurchaseStartsFromTheStartValues) {
    // Stored before Play because the boot reads it. The values differ from the start values
    // checked below, so leftovers would show.
    prefs.SetString("data",
                    "money: 90000 | orc_warrior: 6 | orc_archer: 3 | damage: 4 | stage: 1 | "
                    "currentStageIndex: 5 | \n\n\n");
    // A test version, which has the developer button.
    Play(true);
    Press("DeveloperToolsButton");
    PressTimes("DeleteSavesButton", 8);
    Frames(30);
    ASSERT_NE(engine.Find("BuyOrc_orc_warrior"), nullptr) << "the game plays on";
    EXPECT_EQ(Saved("money"), 500);
    // Press finds the button by name again, so no pointer from before the deletion is used.
    Press("BuyOrc_orc_warrior");
    EXPECT_EQ(Saved("orc_warrior"), 1) << "not the seven the scene held in memory";
    EXPECT_EQ(Saved("orc_archer"), 0);
    EXPECT_EQ(Saved("damage"), 0);
    EXPECT_EQ(Saved("stage"), 0);
    EXPECT_EQ(Saved("currentStageIndex"), 0);
    // 420 remain only if the price, too, is counted from no orcs owned, not from six.
    EXPECT_EQ(Saved("money"), 500 - 80) << "the first orc's price";
    engine::SceneObject* amount = engine.Find("BuyOrc_orc_warrior")->Find("Amount");
    EXPECT_EQ(amount->GetComponent<engine::Text>()->text(), "1/15");
}

}  // namespace
