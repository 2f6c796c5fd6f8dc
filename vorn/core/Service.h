#pragma once

#include "vorn/core/Initializable.h"

namespace Vorn {

// One platform back-end of a manager.
class Service : public Initializable {
public:
    // Whether this back-end works on the running platform.
    virtual bool supported() const = 0;
};

}  // namespace Vorn
