#include "engine/platform/DataFolderLock.h"

namespace engine {

// The browser keeps one game per origin through the page (a second tab waits); the web build's
// command line (replays under node) has its folder to itself.
DataFolderLock::DataFolderLock(const std::filesystem::path&) : state_(State::Held) {
    (void)fd_;
}

DataFolderLock::~DataFolderLock() = default;

}  // namespace engine
