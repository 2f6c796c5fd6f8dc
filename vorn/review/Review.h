#pragma once

#include <functional>
#include <string>

#include "vorn/core/Manager.h"

namespace Vorn {

class ReviewService;

// Asks the platform to show its dialog for rating the game.
class Review : public Manager {
public:
    static Review* instance;
    static ReviewService* service();

    // Either callback may be absent.
    static void Request(std::function<void()> onOpened = nullptr,
                        std::function<void()> onClosed = nullptr);

    std::string managerName() const override { return "Vorn Review"; }

    static void ResetForTests() { instance = nullptr; }

protected:
    void OnInitialized() override;
    void OnDestroyed() override;
};

class ReviewService : public Service {
public:
    virtual void Request(std::function<void()> onOpened, std::function<void()> onClosed) = 0;
};

// Opens and closes an imaginary dialog at once.
class Test_ReviewService : public ReviewService {
public:
    bool _useInBuild = false;

    bool supported() const override { return _useInBuild; }
    void Initialize() override { InitCompleted(); }
    void Request(std::function<void()> onOpened, std::function<void()> onClosed) override;
};

}  // namespace Vorn
