#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Opens the URL in the system browser (xdg-open, started without a shell). Only http:// and
// https:// URLs with a host and without spaces or control characters are passed on; anything
// else is refused with an error in the log. Returns whether the opener was started.
bool OpenUrl(std::string_view url);

// Whether OpenUrl would pass the URL on.
bool IsOpenableUrl(std::string_view url);

// The platform's opener of a checked URL: xdg-open without a shell on the desktop, a new tab
// of the browser in the web build.
bool SystemOpenUrl(std::string_view url);

// Replaces what OpenUrl calls after validation (tests, headless runs); nullptr restores
// xdg-open.
void SetUrlOpener(std::function<bool(std::string_view)> opener);

}  // namespace engine
