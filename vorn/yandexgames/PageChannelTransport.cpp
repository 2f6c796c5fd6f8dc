/*
 * Wires the bridge to the engine's page channel in both directions. Requests are forwarded
 * unchanged, while arriving messages go to YG_Page::Receive; a standard exception thrown there is
 * logged and answered with false.
 */
#include "vorn/yandexgames/PageChannelTransport.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/PageChannel.h"

namespace Vorn::YandexGames {

void PageChannelTransport::Send(std::string_view request,
                                const std::vector<std::string>& arguments) {
    engine::page::Request(request, arguments);
}

void ConnectPageChannel() {
    // Static because the bridge keeps a bare pointer to it after this function has returned.
    static PageChannelTransport transport;
    YG_Page::Connect(&transport);
    engine::page::SetReceiver(
        [](std::string_view object, std::string_view handler, std::string_view argument) {
            // A handler's failure ends that message only; the page goes on.
            try {
                return YG_Page::Receive(object, handler, argument);
            } catch (const std::exception& e) {
                engine::Log::Error("Page message " + std::string(object) + "." +
                                   std::string(handler) + " failed: " + e.what());
                return false;
            }
        });
}

void DisconnectPageChannel() {
    // Stops incoming messages before the bridge loses its transport.
    engine::page::SetReceiver(nullptr);
    YG_Page::Connect(nullptr);
}

}  // namespace Vorn::YandexGames
