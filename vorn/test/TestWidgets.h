#pragma once

// Developer widgets that exercise the save store and analytics.
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "vorn/ui/ButtonHandler.h"
#include "vorn/ui/Info.h"

namespace Vorn {

// Adds 1 to the saved test counter and commits.
class IncreaseTestCount_Button : public ButtonHandler {
protected:
    void OnClick() override;
};

// Sends the test event, or the counter event with the saved test counter.
class TestAnalytics_Button : public ButtonHandler {
public:
    enum class TestType : int32_t { Event = 0, Counter = 1 };
    TestType _testType = TestType::Event;

protected:
    void OnClick() override;
};

// Shows the saved ads flag as a green or red mark and the saved test counter.
class SavesCheck_Info : public Info {
public:
    engine::Handle<engine::Image> _adsCheck;
    engine::Handle<engine::Text> _testCountValue;
    // A text key whose "{value}" takes the count, shown in the current language; empty, or
    // without the languages, the built-in text of CounterText.
    std::string _counterKey;

    static std::string CounterText(int32_t value);

protected:
    void Subscribe() override;
    void Unsubscribe() override;
    void UpdateValue() override;
};

}  // namespace Vorn
