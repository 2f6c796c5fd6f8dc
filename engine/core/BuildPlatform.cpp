/*
 * Names the platform at compile time: Emscripten predefines `__EMSCRIPTEN__`; callers never free
 * the literal.
 */
#include "engine/core/BuildVersion.h"

const char* engine::BuildPlatform() {
#ifdef __EMSCRIPTEN__
    return "web";
#else
    return "native";
#endif
}
