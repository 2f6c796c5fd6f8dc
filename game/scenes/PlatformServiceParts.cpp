#include "game/scenes/SceneParts.h"

namespace game {

void AddPlatformServices(engine::Engine&, BootParts, const RunSettings&) {}
void AddPlatformServices(engine::Engine&, GameParts, const RunSettings&) {}

}  // namespace game
