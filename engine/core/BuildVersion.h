#pragma once

namespace engine {

// This build's version: "<version>+<commit>", "-dirty" added when it was built from changes not
// yet committed, "+unknown" without the repository at hand.
const char* BuildVersion();
// What the build runs on: "native" or "web" (the same sources, another compiler and library).
const char* BuildPlatform();

}  // namespace engine
