#pragma once

// The browser as the web build's platform: the page's contract, the frame loop, storage and
// fetch. Only this folder includes emscripten's headers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/SlotPrefsStore.h"

namespace engine::web {

// Connects the page: requests go to VornPage.request, and the page's calls of
// vorn_page_receive and vorn_page_set_paused reach engine::page.
void ConnectPage();
// VornPage.portal: whether the page uses a portal SDK (false when there is no VornPage).
bool PageHasPortal();

// `?autoplay=1` in the page's address, off the portal's page (VornPage.autoplay): the bot plays
// (for measuring and showing the game).
bool PageAsksForAutoplay();

// The browser says nothing when only the device pixel ratio changes (a window moved to another
// screen, a zoom): once a frame, a changed ratio is passed on as a resize, which SDL answers by
// sizing the drawing buffer anew.
void FollowPixelRatio();

// Runs frame once per animation frame of the browser, for the rest of the page's life; main()
// returns into the browser after this call.
[[noreturn]] void RunFrameLoop(std::function<void()> frame);

// The browser's local storage under one key; a storage that throws (private mode, full)
// refuses writes and reads as empty.
std::unique_ptr<PrefsSlot> LocalStorageSlot(const std::string& key);
// The same storage key by key: none for a missing key or a storage that throws; false for a
// write it refused.
std::optional<std::string> ReadStorage(const std::string& key);
bool WriteStorage(const std::string& key, std::string_view text);
void RemoveStorage(const std::string& key);

// Hands the text to the browser as a file download of that name (a link clicked for the
// player); false where the page cannot (no document).
bool DownloadText(const std::string& fileName, std::string_view text);

}  // namespace engine::web
