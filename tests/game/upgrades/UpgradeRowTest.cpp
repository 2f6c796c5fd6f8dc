// The texts of the upgrade rows: the shipped rows and translations, over parameters of the
// test's own (so retuning the shipped numbers changes no expectation here).
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/data/GlobalParameters.h"
#include "game/economy/BuyFeedback.h"
#include "game/economy/MoneyController.h"
#include "game/economy/WaveManager.h"
#include "game/upgrades/GlobalParametersContext.h"
#include "game/upgrades/UpgradePanel.h"
#include "game/upgrades/UpgradesContext.h"
#include "support/Tables.h"
#include "support/VornFixture.h"
#include "vorn/localization/Localization.h"
#include "vorn/saves/SaveCreator.h"

using game::UpgradeEffect;
using game::UpgradeView;
using Vorn::Language;
using Vorn::Localization;
using Vorn::Saves;

namespace {

class UpgradeRowTest : public testing_support::VornFixture {
protected:
    // The save entries are created from the parameters before the context starts, as in the game's
    // own order of data before components. English is set last, so a test that names no language
    // expects English texts.
    UpgradeRowTest() {
        data.LoadFromDirectory(engine::AssetsDirectory() / "tables");
        testing_support::Tables t;
        // Levels run from 0 to 2, and a row's price pays for the step to the next row. Damage, hp
        // and speed hold totals, so level 2 of damage is worth 5 and not 2 + 5. The spawnRate
        // values are steps that add up: 20 - 1.5 = 18.5, then 18.5 - 1.4 = 17.1.
        t.Add("Parameters",
              "level,damage,price,hp,price,speed,price,spawnRate,price,lootAdded,price\n"
              "0,0,100,0,120,0,150,0,250,0,200\n"
              "1,2,200,10,240,0.08,300,1.5,500,1,400\n"
              "2,5,300,25,360,0.2,450,1.4,750,3,600");
        parameters.LoadData(t.Map());
        Saves::Data::Load("");
        Vorn::SaveCreator::Create(nullptr, &parameters);
        auto& root = Make("Game");
        context = &root.AddComponent<game::GlobalParametersContext>();
        context->so = &parameters;
        context->Initialize();
        money = &root.AddComponent<game::MoneyController>();
        money->Initialize();
        waves = &root.AddComponent<game::WaveManager>();
        waves->Initialize();
        auto& localization = root.AddComponent<Localization>();
        localization._stringData = &data.strings;
        localization._spriteData = &sprites;
        localization._tokenData = &tokens;
        localization.Initialize();
        Localization::SetLanguage(Language::EN);
    }
    // Destroys the scene and runs a frame while the tables and parameters below still exist. The
    // components hold pointers to them, and these members are destroyed before the base fixture
    // is.
    void TearDown() override {
        for (auto* root : engine.ActiveScene().Roots()) root->Destroy();
        Frames(1);
    }

    // A row as the scene builds it, for the shipped entry of `parameter`.
    UpgradeView& Row(const std::string& parameter) {
        auto& o = Make("UpgradeRow_" + parameter);
        auto& view = o.AddComponent<UpgradeView>();
        auto label = [&](const char* name) {
            return &Make(name, &o).AddComponent<engine::Text>("");
        };
        view.nameText = label("Name");
        view.descriptionText = label("Description");
        view.levelText = label("Level");
        view.effectText = label("Effect");
        view.image = &Make("Icon", &o).AddComponent<engine::Image>();
        auto& buy = Make("Buy", &o);
        buy.AddComponent<engine::Button>();
        auto& button = buy.AddComponent<game::UpgradeBuyButton>();
        button.priceText = &Make("Price", &buy).AddComponent<engine::Text>("");
        // Points at the button of the row built last; a test that builds several rows sees just
        // the latest one here.
        look = &buy.AddComponent<game::BuyFeedback>();
        look->image = &buy.AddComponent<engine::Image>(engine::Sprite{"button_green"});
        // The button writes the price and the feedback colours it, so both must share one text.
        look->priceText = button.priceText;
        view.upgradeButton = &button;
        view.waveManager = waves;
        // Initialize comes after the fields are set because it fills the texts at once. A key that
        // matches no shipped entry would leave the row blank.
        for (const auto& entry : data.upgrades.upgrades)
            if (entry.parameter && entry.parameter->key == parameter) view.Initialize(entry);
        return view;
    }
    // Clicks through the buy button's own handler, with the balance raised first to an amount that
    // fits in 32 bits and dwarfs the prices. The balance is overwritten on each call, so a test
    // must not count on money it set earlier.
    void Buy(UpgradeView& row, int times) {
        Saves::Int["money"].Value(2000000000);
        for (int i = 0; i < times; ++i) row.upgradeButton->OnClick();
    }

    game::GameData data;
    game::GlobalParameters parameters;
    Vorn::Sprites_LocalizedData sprites;
    Vorn::TokenData tokens;
    game::GlobalParametersContext* context = nullptr;
    game::MoneyController* money = nullptr;
    game::WaveManager* waves = nullptr;
    game::BuyFeedback* look = nullptr;
};

}  // namespace

TEST_F(UpgradeRowTest, NameAndDescriptionFollowTheLanguage) {
    struct Case {
        Language language;
        const char* name;
        const char* description;
        const char* level;
    };
    // The row is built once, before the language changes, so its texts have to follow the switch
    // without a rebuild or a frame.
    auto& row = Row("damage");
    for (const Case& c : {Case{Language::RU, "Урон", "Орки бьют сильнее", "Ур. 0/2"},
                          Case{Language::EN, "Damage", "Orcs hit harder", "Lv. 0/2"},
                          Case{Language::TR, "Hasar", "Orklar daha sert vurur", "Sv. 0/2"}}) {
        Localization::SetLanguage(c.language);
        EXPECT_EQ(row.nameText->text(), c.name);
        EXPECT_EQ(row.descriptionText->text(), c.description);
        EXPECT_EQ(row.levelText->text(), c.level);
    }
}

TEST_F(UpgradeRowTest, EveryShippedRowHasItsOwnNameDescriptionEffectAndPicture) {
    std::set<std::string> names, pictures;
    for (const char* key : {"damage", "hp", "speed", "spawnRate", "lootAdded"}) {
        auto& row = Row(key);
        // The insert reports false for a name already in the set, which is how two rows sharing
        // one name are caught.
        EXPECT_TRUE(names.insert(row.nameText->text()).second) << key;
        // Position 0 would mean the text starts with the key's prefix, as an untranslated key
        // does.
        EXPECT_NE(row.nameText->text().find("upgrade_"), 0u) << "a raw key: " << key;
        EXPECT_FALSE(row.descriptionText->text().empty()) << key;
        EXPECT_FALSE(row.effectText->text().empty()) << key;
        EXPECT_TRUE(pictures.insert(row.image->sprite().name).second) << key;
    }
}

TEST_F(UpgradeRowTest, LevelAndEffectFollowEachPurchaseUpToMax) {
    auto& row = Row("damage");
    // The arrow joins the value at the current level and the one the next purchase gives, here
    // rows 0 and 1.
    EXPECT_EQ(row.effectText->text(), "+0 → +2 damage per hit");
    Buy(row, 1);
    EXPECT_EQ(row.levelText->text(), "Lv. 1/2");
    EXPECT_EQ(row.effectText->text(), "+2 → +5 damage per hit");
    EXPECT_EQ(row.upgradeButton->priceText->text(), "200");
    Buy(row, 1);
    EXPECT_EQ(row.levelText->text(), "MAX");
    EXPECT_EQ(row.effectText->text(), "+5 damage per hit") << "the last level's own value";
    EXPECT_EQ(row.upgradeButton->priceText->text(), "MAX");
    // The texts above changed with the click itself; the button's look is checked after a frame.
    Frames(1);
    EXPECT_EQ(look->shown(), game::BuyFeedback::State::Done);
    Localization::SetLanguage(Language::RU);
    EXPECT_EQ(row.levelText->text(), "МАКС");
    EXPECT_EQ(row.upgradeButton->priceText->text(), "МАКС");
    // The balance is still huge here, so an unchanged amount means the click was refused for the
    // level and not for the price.
    const int32_t before = money->Balance();
    row.upgradeButton->OnClick();
    EXPECT_EQ(money->Balance(), before) << "nothing to buy at the last level";
}

// Speed adds to the walk of 0.7 a second every orc starts with: 0.08 more is 11% faster.
TEST_F(UpgradeRowTest, SpeedShowsTheShareOfTheWalkItAdds) {
    auto& row = Row("speed");
    struct Case {
        Language language;
        const char* effect;
    };
    // 0.08 / 0.7 is 0.114, shown as 11%. Turkish puts the percent sign before the number, so the
    // sign belongs to the translation and not to the number.
    for (const Case& c :
         {Case{Language::EN, "+0% → +11% speed"}, Case{Language::RU, "+0% → +11% к скорости"},
          Case{Language::TR, "+%0 → +%11 hız"}}) {
        Localization::SetLanguage(c.language);
        EXPECT_EQ(row.effectText->text(), c.effect);
    }
    Buy(row, 2);
    Localization::SetLanguage(Language::EN);
    // 0.2 / 0.7 is 0.286, rounded to 29%. With no next level the arrow goes away.
    EXPECT_EQ(row.effectText->text(), "+29% speed") << "the last level's own share";
    Localization::SetLanguage(Language::TR);
    EXPECT_EQ(row.effectText->text(), "+%29 hız");
}

TEST_F(UpgradeRowTest, WaveRateShowsTheIntervalItShortens) {
    auto& row = Row("spawnRate");
    EXPECT_EQ(row.effectText->text(), "A wave every 20 → 18.5 s");
    Buy(row, 1);
    // The purchase must change the wave timer itself, not just the text that describes it.
    EXPECT_FLOAT_EQ(waves->maxWaveTimer, 18.5f);
    EXPECT_EQ(row.effectText->text(), "A wave every 18.5 → 17.1 s");
    Localization::SetLanguage(Language::TR);
    EXPECT_EQ(row.effectText->text(), "Her 18.5 → 17.1 sn bir dalga");
}

TEST_F(UpgradeRowTest, APriceThatCannotBePaidLooksSoAndShakesTheButton) {
    auto& row = Row("hp");
    // One coin short, then the exact price below: the two sides of the limit.
    Saves::Int["money"].Value(119);  // the first level costs 120
    look->UpdateLook();
    EXPECT_EQ(look->image->sprite().name, "button_locked");
    EXPECT_EQ(look->priceText->color(), look->unaffordablePriceColor);
    // A refused click answers with a shake and leaves the level at 0, while the paid one further
    // down pops and raises it to 1.
    row.upgradeButton->OnClick();
    EXPECT_TRUE(look->Shaking());
    EXPECT_EQ(Saves::Int["hp"].Value(), 0);
    Saves::Int["money"].Value(120);
    look->UpdateLook();
    EXPECT_EQ(look->image->sprite().name, "button_green") << "exactly the price can be paid";
    EXPECT_EQ(look->priceText->color(), look->priceColor);
    row.upgradeButton->OnClick();
    EXPECT_TRUE(look->Popping());
    EXPECT_EQ(Saves::Int["hp"].Value(), 1);
}

TEST(UpgradeEffectTest, NumbersAreShortAndSigned) {
    struct Case {
        float value;
        bool sign;
        const char* text;
    };
    // The subtraction in floats does not land exactly on 17.1, so rounding has to hide the
    // remainder. Negative zero must lose its minus, zero counts as positive when a sign is asked
    // for, and -2 keeps its own sign without a plus.
    for (const Case& c : {Case{4, true, "+4"}, Case{0, true, "+0"}, Case{0.08f, true, "+0.08"},
                          Case{18.5f, false, "18.5"}, Case{20 - 1.5f - 1.4f, false, "17.1"},
                          Case{-0.0f, false, "0"}, Case{-2, true, "-2"}})
        EXPECT_EQ(UpgradeEffect::Number(c.value, c.sign), c.text) << c.value;
}

TEST(UpgradeEffectTest, FillReplacesEveryTokenAndLeavesOthers) {
    // The replacement contains the token itself. Text already put in must not be searched again,
    // or the filling would not end.
    EXPECT_EQ(UpgradeEffect::Fill("{value} and {value} {other}", "value", "+{value}"),
              "+{value} and +{value} {other}");
}
