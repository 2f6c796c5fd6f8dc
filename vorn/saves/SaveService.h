#pragma once

#include <functional>
#include <string>

#include "vorn/core/Service.h"

namespace Vorn {

// A back-end that keeps the save text.
class SaveService : public Service {
public:
    using Completion = std::function<void(bool success)>;

    // The save text the back-end holds; empty when it holds none. Valid once initialised.
    virtual std::string GetData() = 0;
    // Stores the text, then calls onCommited (if given) with the outcome, at once or later.
    virtual void Commit(const std::string& data, Completion onCommited) = 0;
};

// Keeps the save text in the preferences store under "data".
class LocalPrefs_SaveService : public SaveService {
public:
    static constexpr const char* kDataKey = "data";

    bool _onlyEditor = false;

    bool supported() const override;
    void Initialize() override { InitCompleted(); }
    std::string GetData() override;
    void Commit(const std::string& data, Completion onCommited) override;
};

}  // namespace Vorn
