#pragma once

// Joins the portal bridge to the engine's page channel: the bridge's requests leave through
// the channel, the page's messages arriving on it reach YG_Page::Receive.
#include "vorn/yandexgames/YG_Bridge.h"

namespace Vorn::YandexGames {

class PageChannelTransport : public PageTransport {
public:
    void Send(std::string_view request, const std::vector<std::string>& arguments) override;
};

// Connects the bridge to the channel (the portal's services then report themselves
// supported); Disconnect undoes it.
void ConnectPageChannel();
void DisconnectPageChannel();

}  // namespace Vorn::YandexGames
