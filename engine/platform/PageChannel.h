#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The web page that hosts the game: requests go out to it, its messages come in. The web build
// connects the page's side (a sender); elsewhere requests go nowhere and nothing comes in.
//
// Page messages reach the receiver between frames: one the page sends while a request is
// being made (a page answering at once), or before any receiver is connected, is held and
// delivered by DeliverHeld or by SetReceiver. Main thread only.
namespace page {

using Sender = std::function<void(std::string_view name, const std::vector<std::string>& args)>;
// Says whether a handler ran.
using Receiver =
    std::function<bool(std::string_view object, std::string_view handler, std::string_view arg)>;
using PauseHandler = std::function<void(bool paused)>;

// The page's side; none drops requests.
void SetSender(Sender sender);
void Request(std::string_view name, const std::vector<std::string>& args = {});

// The game's side; connecting one delivers the held messages to it. None holds them.
void SetReceiver(Receiver receiver);
// One message from the page. True when a handler ran, or when the message was held.
bool Deliver(std::string_view object, std::string_view handler, std::string_view argument);
void DeliverHeld();
size_t HeldCount();

// The page pausing (1) or resuming (0) the game; repeated values are passed on as they come.
// A handler connected while the page's last word was "paused" is told so at once (a page that
// starts in a hidden tab pauses before the game is up).
void SetPauseHandler(PauseHandler handler);
void SetPaused(bool paused);

// Clears the sender, the receiver, the pause handler and the held messages (tests).
void ResetForTests();

}  // namespace page
}  // namespace engine
