#pragma once

// Developer cheats. Each acts only after repeated clicks, so a stray tap does nothing.
#include <cstdint>

#include "engine/core/Handle.h"
#include "vorn/ui/ButtonHandler.h"

namespace game {

class StageSpawner;

// The eighth click wipes the preferences store and the save; later clicks do nothing.
class DeleteSaves_Button : public Vorn::ButtonHandler {
public:
    int32_t click = 8;

protected:
    void OnClick() override;
};

// The eighth click switches ads off; later clicks do nothing.
class SkipAds_Button : public Vorn::ButtonHandler {
public:
    int32_t click = 8;

protected:
    void OnClick() override;
};

// From the eighth click on, every click ends the current world.
class SetRelease_Button : public Vorn::ButtonHandler {
public:
    int32_t click = 8;
    engine::Handle<StageSpawner> stage;

protected:
    void OnClick() override;
};

}  // namespace game
