#pragma once

// Listening to the journal and playing as a replay, for the tests of the input seams.
#include <string>
#include <string_view>
#include <vector>

#include "engine/record/Journal.h"

namespace testing_support {

// Every input the journal hears, as "<step> <kind> <fields...>" (the frame lengths left out
// unless asked for).
class HeardInputs : public engine::journal::Listener {
public:
    explicit HeardInputs(bool withFrameLengths = true) : frameLengths_(withFrameLengths) {
        engine::journal::SetListener(this);
    }
    ~HeardInputs() override { engine::journal::SetListener(nullptr); }
    void Heard(uint64_t step, std::string_view kind,
               const engine::journal::Fields& fields) override {
        if (kind == "dt" && !frameLengths_) return;
        std::string line = std::to_string(step) + " " + std::string(kind);
        for (const auto& f : fields) line += " " + f;
        lines.push_back(line);
    }
    std::vector<std::string> lines;

private:
    bool frameLengths_;
};

// A replay that hands over nothing by itself: inputs from outside stay out while it lives.
class Replaying : public engine::journal::Source {
public:
    Replaying() { engine::journal::SetSource(this); }
    ~Replaying() override { engine::journal::SetSource(nullptr); }
    void BeforeStep(uint64_t step) override { steps.push_back(step); }
    std::vector<uint64_t> steps;
};

}  // namespace testing_support
