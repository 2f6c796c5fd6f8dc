#pragma once

// The portal page as the game sees it, for the bridge's tests: it records requests, and the
// test answers as the page would, through the bridge's one entry point.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/time/TimeQueue.h"
#include "vorn/yandexgames/YG_Bridge.h"

namespace testing_support {

struct FakePage : Vorn::YandexGames::PageTransport {
    std::vector<std::string> requests;
    std::vector<std::vector<std::string>> arguments;
    void Send(std::string_view request, const std::vector<std::string>& args) override {
        requests.emplace_back(request);
        arguments.push_back(args);
    }
    int Count(const std::string& name) const {
        return int(std::count(requests.begin(), requests.end(), name));
    }
    static bool Message(const char* object, const char* handler, const std::string& argument = "") {
        return Vorn::YandexGames::YG_Page::Receive(object, handler, argument);
    }
};

inline int StopAllHeld() {
    const auto& held = Vorn::TimeQueue::timeChanges();
    return int(std::count(held.begin(), held.end(), Vorn::TimeQueue::TimeType::StopAll));
}

}  // namespace testing_support
