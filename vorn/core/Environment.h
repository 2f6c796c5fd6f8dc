#pragma once

#include "vorn/core/Initializable.h"

namespace Vorn {

// Build facts that services consult: the test-version flag, the editor and the platform.
class Environment : public Initializable {
public:
    enum class Platform { Android = 0, WebGL = 1, Desctop = 2, iOS = 3 };

    bool _testVersion = false;

    static bool test() { return test_; }
    // This build never runs inside an editor.
    static constexpr bool editor() { return false; }
    static constexpr Platform platform() {
#if defined(__EMSCRIPTEN__)
        return Platform::WebGL;
#else
        return Platform::Desctop;
#endif
    }
    static void ResetForTests() {
        test_ = false;
    }

    void Initialize() override;

private:
    static bool test_;
};

}  // namespace Vorn
