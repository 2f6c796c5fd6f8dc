// The browser platform's glue, run where the wasm suite runs: node, which has no window, no
// VornPage and no local storage. Desktop builds have none of it.
#ifdef __EMSCRIPTEN__
#include <gtest/gtest.h>

#include "engine/platform/Browser.h"
#include "engine/platform/PageChannel.h"
#include "engine/platform/web/WebPlatform.h"

extern "C" {
// C linkage, so the names match the unmangled exports the page calls. The result is 1 when the
// receiver took the message and 0 when it did not.
int vorn_page_receive(const char* objectName, const char* handlerName, const char* argument);
void vorn_page_set_paused(int paused);
}

namespace {

// The channel's receiver and pause handler are shared by the whole process, and the tests install
// lambdas that capture locals by reference. Resetting on both sides keeps a dead capture from
// being called by a later test.
class WebPlatformTest : public ::testing::Test {
protected:
    WebPlatformTest() { engine::page::ResetForTests(); }
    ~WebPlatformTest() override { engine::page::ResetForTests(); }
};

TEST_F(WebPlatformTest, WithoutABrowserStorageTheStoreStartsEmptyAndKeepsItsValues) {
    engine::SlotPrefsStore store(engine::web::LocalStorageSlot("portal-horde:test"));
    EXPECT_FALSE(store.HasKey("data"));
    store.SetString("data", "x");
    EXPECT_FALSE(store.Flush()) << "nowhere to write: reported, not thrown";
    EXPECT_EQ(store.GetString("data"), "x");
}

TEST_F(WebPlatformTest, WithoutAPageThereIsNoPortalAndRequestsGoNowhere) {
    // Connecting must do no harm without a page, and the request after it is dropped quietly.
    engine::web::ConnectPage();
    EXPECT_FALSE(engine::web::PageHasPortal());
    EXPECT_NO_THROW(engine::page::Request("SendSaves", {"text"}));
    EXPECT_FALSE(engine::OpenUrl("https://example.com/")) << "no browser tab to open";
}

TEST_F(WebPlatformTest, TheExportsReachTheChannelAndTolerateMissingTexts) {
    std::vector<std::string> seen;
    // It answers true for one handler name only, so the results below show the receiver's own
    // answer and not mere delivery.
    engine::page::SetReceiver([&](std::string_view o, std::string_view h, std::string_view a) {
        seen.push_back(std::string(o) + "." + std::string(h) + "(" + std::string(a) + ")");
        return h == "HTML_OnSdkInitChecked";
    });
    EXPECT_EQ(vorn_page_receive("YG_Sdk", "HTML_OnSdkInitChecked", "1"), 1);
    EXPECT_EQ(vorn_page_receive("YG_Sdk", "HTML_OnNothing", nullptr), 0);
    // Null texts reach the receiver as empty ones, which is why the last entry seen is just the
    // punctuation, ".()".
    EXPECT_EQ(vorn_page_receive(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"YG_Sdk.HTML_OnSdkInitChecked(1)",
                                              "YG_Sdk.HTML_OnNothing()", ".()"}));
    engine::page::SetReceiver([](std::string_view, std::string_view, std::string_view) -> bool {
        throw std::runtime_error("handler failed");
    });
    // The same call returned 1 above; an exception turns it into the 0 of a message not taken.
    EXPECT_EQ(vorn_page_receive("YG_Sdk", "HTML_OnSdkInitChecked", "1"), 0)
        << "a failing handler is caught at the page's door";
    std::vector<bool> pauses;
    engine::page::SetPauseHandler([&](bool p) { pauses.push_back(p); });
    vorn_page_set_paused(1);
    vorn_page_set_paused(0);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

}  // namespace
#endif  // __EMSCRIPTEN__
