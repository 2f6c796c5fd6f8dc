#pragma once

namespace Vorn {

// The keys of the saved values.
struct Key_Save {
    static constexpr const char* test_count = "test";
    static constexpr const char* ads_enabled = "ads";
    static constexpr const char* last_time = "lt";
    // True in every save whose times are UTC; a save without it holds local wall times.
    static constexpr const char* utc_times = "utc";
    static constexpr const char* money = "money";
    static constexpr const char* stage = "stage";
    static constexpr const char* currentStageIndex = "currentStageIndex";
};

}  // namespace Vorn
