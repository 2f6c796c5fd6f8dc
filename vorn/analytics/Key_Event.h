#pragma once

namespace Vorn {

// The names of the developer test events and their parameter keys.
struct Key_Event {
    static constexpr const char* test_event = "test_event";
    struct test_counter {
        static constexpr const char* eventName = "test_counter";
        static constexpr const char* value = "value";
    };
};

}  // namespace Vorn
