/*
 * Shows and exercises the save store through three developer widgets. One button raises the saved
 * test counter, another sends analytics events that can carry it, and the info panel redraws when
 * the ads flag, the counter or the language changes. The widgets never call each other: the panel
 * listens to the change events of the saved values the others use.
 */
#include "vorn/test/TestWidgets.h"

#include "engine/core/Invariant.h"
#include "vorn/analytics/Analytics.h"
#include "vorn/analytics/Key_Event.h"
#include "vorn/localization/Localization.h"
#include "vorn/saves/Key_Save.h"
#include "vorn/saves/Saves.h"

namespace Vorn {

void IncreaseTestCount_Button::OnClick() {
    auto& test = Saves::Int[Key_Save::test_count];
    test.Value(test.Value() + 1);
    Saves::Commit();
}

void TestAnalytics_Button::OnClick() {
    switch (_testType) {
        case TestType::Event:
            Analytics::SendEvent(Key_Event::test_event);
            break;
        case TestType::Counter: {
            EventParameters parameters;
            parameters.Add(Key_Event::test_counter::value,
                           Saves::Int[Key_Save::test_count].Value());
            Analytics::SendEvent(Key_Event::test_counter::eventName, &parameters);
            break;
        }
    }
}

std::string SavesCheck_Info::CounterText(int32_t value) {
    return "Счетчик = " + engine::Invariant::FormatInt(value);
}

void SavesCheck_Info::Subscribe() {
    Saves::Bool[Key_Save::ads_enabled].onChanged.Add(this, &SavesCheck_Info::UpdateValue);
    Saves::Int[Key_Save::test_count].onChanged.Add(this, &SavesCheck_Info::UpdateValue);
    // The built-in text does not depend on the language, so the event matters just when a text key
    // is set.
    if (!_counterKey.empty())
        Localization::onChangeLanguage.Add(this, &SavesCheck_Info::UpdateValue);
}

void SavesCheck_Info::Unsubscribe() {
    // Also runs when destroyed, possibly after the store was reset.
    if (Saves::Bool.Contains(Key_Save::ads_enabled))
        Saves::Bool[Key_Save::ads_enabled].onChanged.Remove(this, &SavesCheck_Info::UpdateValue);
    if (Saves::Int.Contains(Key_Save::test_count))
        Saves::Int[Key_Save::test_count].onChanged.Remove(this, &SavesCheck_Info::UpdateValue);
    // Not tied to _counterKey, so the handler is removed even if the key was emptied after
    // Subscribe.
    Localization::onChangeLanguage.Remove(this, &SavesCheck_Info::UpdateValue);
}

void SavesCheck_Info::UpdateValue() {
    bool ads = Saves::Bool[Key_Save::ads_enabled].Value();
    if (auto* mark = _adsCheck.Get())
        mark->color(ads ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1});
    // The mark and the label are each optional: a missing mark does not stop the text, and a
    // missing label ends the update here.
    auto* label = _testCountValue.Get();
    if (!label) return;
    const int32_t count = Saves::Int[Key_Save::test_count].Value();
    // Starts with the built-in text, which stays if the lookup throws or the pattern has no
    // "{value}". Just the first "{value}" is filled: "Count: {value}" with 3 gives "Count: 3".
    std::string text = CounterText(count);
    if (!_counterKey.empty() && Localization::instance) try {
            std::string pattern = Localization::GetString(_counterKey);
            const std::string token = "{value}";
            if (auto at = pattern.find(token); at != std::string::npos)
                text = pattern.replace(at, token.size(), engine::Invariant::FormatInt(count));
        } catch (const std::exception&) {
            // A key the texts do not hold: the built-in text.
        }
    label->text(std::move(text));
}

}  // namespace Vorn
