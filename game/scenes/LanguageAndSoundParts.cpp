#include "game/scenes/SceneParts.h"

namespace game {

void AddLanguageAndSound(engine::Engine&, BootParts, const RunSettings&) {}
void AddLanguageAndSound(engine::Engine&, GameParts, const RunSettings&) {}

}  // namespace game
