// The offline window of the shipped scene offers "×2 for an ad" only where an ad can be shown:
// never on a desktop release, where the developer's imitation ad panel would open.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/economy/OfflineEarnings.h"
#include "game/keys/Key_GameSave.h"
#include "game/scenes/GameSceneFixture.h"
#include "vorn/ads/Ads.h"
#include "vorn/saves/Saves.h"

namespace {

class OfflineAdOfferTest : public testing_support::GameSceneFixture {
protected:
    // Something waits in the window.
    void Waiting() {
        Vorn::Saves::Int[game::Key_GameSave::offlinePending].Value(400);
        game::OfflineEarnings::instance->Show();
        Frames(1);
    }
    bool Shows(const char* name) { return engine.Find(name)->ActiveInHierarchy(); }
    float CollectX() {
        return engine::RectTransform::Of(*engine.Find("OfflineCollect")).anchoredPosition().x;
    }
};

TEST_F(OfflineAdOfferTest, ADesktopReleaseOffersNoAdAndCollectsInTheMiddle) {
    Play(false);
    Waiting();
    ASSERT_TRUE(Shows("OfflineEarningsWindow"));
    EXPECT_FALSE(Vorn::Ads::Rewarded::available());
    EXPECT_FALSE(Shows("OfflineDouble"));
    EXPECT_TRUE(Shows("OfflineCollect"));
    EXPECT_EQ(CollectX(), 0);
    EXPECT_FALSE(engine.Find("TestAdRewardPanel")->ActiveSelf());
}

TEST_F(OfflineAdOfferTest, ATestVersionOffersTheDevelopersAdBesideCollect) {
    Play(true);
    Waiting();
    EXPECT_TRUE(Vorn::Ads::Rewarded::available());
    EXPECT_TRUE(Shows("OfflineDouble"));
    EXPECT_LT(CollectX(), 0);
    Press("OfflineDouble");
    EXPECT_TRUE(engine.Find("TestAdRewardPanel")->ActiveSelf());
}

}  // namespace
