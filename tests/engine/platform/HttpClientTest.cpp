/*
 * Runs the HTTP client against a real server on the loopback interface, so results come from
 * actual connections. A TestServer accepts on its own thread and answers each connection on
 * another, choosing the reply by path. Tests start requests with Get, then wait and call Poll in a
 * bounded loop, because callbacks run inside Poll. They cover outcomes and limits, redirects,
 * timeouts, the thread callbacks run on, requests started from a callback, and destroying a client
 * with a transfer under way. The last one swaps the global client and puts the built-in one back.
 */
#include "engine/platform/Http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

// A loopback HTTP/1.1 server with fixed routes, one thread per connection.
class TestServer {
public:
    // Port 0 lets the system pick a free port, which getsockname then reads back. The acceptor
    // starts last, once the socket and stop pipe it uses exist.
    TestServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (listenFd_ < 0 ||
            ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listenFd_, 16) != 0 || ::pipe(stopPipe_) != 0) {
            throw std::runtime_error("test server setup failed");
        }
        socklen_t length = sizeof address;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    // The stop byte is never read, so it stays in the pipe and wakes every present and later poll.
    // Joining the acceptor first means handlers_ can no longer grow while it is walked, and
    // descriptors are closed once no thread uses them.
    ~TestServer() {
        const char stop = 's';
        [[maybe_unused]] ssize_t written = ::write(stopPipe_[1], &stop, 1);
        acceptor_.join();
        for (auto& handler : handlers_) handler.join();
        ::close(listenFd_);
        ::close(stopPipe_[0]);
        ::close(stopPipe_[1]);
    }

    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

    // Blocks until a request for /silent has arrived (bounded as a safety net only).
    bool WaitForSilentRequest() {
        std::unique_lock lock(mutex_);
        return silentSeen_.wait_for(lock, std::chrono::seconds(20), [this] { return silent_ > 0; });
    }

    std::vector<std::string> Paths() {
        std::lock_guard lock(mutex_);
        return paths_;
    }

private:
    // Waits for fd to be readable; false when the server is stopping.
    bool WaitReadable(int fd) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        // poll returns -1 when a signal interrupts it, so it is tried again.
        while (::poll(fds, 2, -1) < 0) {
        }
        // Stopping wins even if fd has data as well.
        return (fds[1].revents & POLLIN) == 0;
    }

    void AcceptLoop() {
        while (WaitReadable(listenFd_)) {
            int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            handlers_.emplace_back([this, client] {
                Handle(client);
                ::close(client);
            });
        }
    }

    static void Send(int fd, std::string_view data) {
        while (!data.empty()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
            // that would end the test process; a client may hang up midway through an oversized
            // body.
            ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent <= 0) return;
            data.remove_prefix(size_t(sent));
        }
    }

    static std::string Response(std::string_view status, std::string_view headers,
                                std::string_view body) {
        return "HTTP/1.1 " + std::string(status) +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
               std::string(headers) + "\r\n" + std::string(body);
    }

    // Serves one request: reads up to the blank line that ends the headers, then takes the path
    // between the first two spaces. In "GET /hello HTTP/1.1" the first space is at 3, so start is
    // 4, and the next at 10 gives six characters, /hello.
    void Handle(int fd) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!WaitReadable(fd)) return;
            ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, size_t(got));
        }
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        {
            // Recorded before the reply goes out, so a test that has its response also finds the
            // path in Paths().
            std::lock_guard lock(mutex_);
            paths_.push_back(path);
        }

        if (path == "/hello") {
            Send(fd, Response("200 OK", "Content-Type: text/plain\r\n", "hello, orcs"));
        } else if (path == "/missing") {
            Send(fd, Response("404 Not Found", "", "no such page"));
        } else if (path == "/redirect") {
            Send(fd, Response("302 Found", "Location: /hello\r\n", ""));
        } else if (path == "/loop") {
            Send(fd, Response("302 Found", "Location: /loop\r\n", ""));
        } else if (path == "/to-file") {
            Send(fd, Response("302 Found", "Location: file:///etc/hostname\r\n", ""));
        } else if (path == "/exact") {
            Send(fd, Response("200 OK", "", std::string(1000, 'e')));
        } else if (path == "/big") {
            Send(fd, Response("200 OK", "", std::string(100000, 'b')));
        } else if (path == "/big-unannounced") {
            // No length up front: the client has to count as the body arrives.
            Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            for (int i = 0; i < 100; ++i) Send(fd, std::string(1000, 'u'));
        } else if (path == "/silent") {
            {
                // Counting under the mutex keeps the waiter from missing the change between its
                // check and its sleep.
                std::lock_guard lock(mutex_);
                ++silent_;
            }
            silentSeen_.notify_all();
            // Never answers; returns when the client gives up or the server stops.
            while (WaitReadable(fd) && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
        } else {
            Send(fd, Response("500 Internal Server Error", "", "unknown route"));
        }
    }

    int listenFd_ = -1;
    // Read end first, write end second; all waiting threads poll the read end.
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> handlers_;  // acceptor thread only, joined after it ends
    // Guards silent_ and paths_, which handler threads write and the test thread reads.
    std::mutex mutex_;
    std::condition_variable silentSeen_;
    int silent_ = 0;
    std::vector<std::string> paths_;
};

// A port on loopback where nothing listens.
int ClosedPort() {
    // Binding to port 0 claims a free port, and closing the socket leaves its number with no
    // listener, so connecting is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    // Runs one request to completion through Poll on this thread.
    HttpResponse Fetch(HttpRequest request) {
        // Filled by the callback during Poll. The rounds are bounded, so a request that never
        // finishes becomes a test failure instead of a hang.
        std::optional<HttpResponse> result;
        client_.Get(std::move(request), [&](const HttpResponse& response) { result = response; });
        for (int i = 0; i < 200 && !result; ++i) {
            client_.WaitForCompleted(0.5);
            client_.Poll();
        }
        EXPECT_TRUE(result.has_value()) << "request never finished";
        return result.value_or(HttpResponse{});
    }

    // Declared before the client so it is destroyed after it and outlives the client's
    // connections.
    TestServer server_;
    CurlHttpClient client_;
};

TEST_F(HttpClientTest, ResponsesForEachKindOfOutcome) {
    struct Case {
        const char* name;
        HttpRequest request;
        bool ok;
        int status;
        std::string body;
        // Fragments such as rotocol leave out the first letter so that either case matches.
        std::string errorFragment;
    };
    auto request = [&](const char* path) { return HttpRequest{server_.Url(path)}; };
    auto limited = [&](const char* path, size_t maxBytes) {
        HttpRequest r{server_.Url(path)};
        r.maxBytes = maxBytes;
        return r;
    };
    HttpRequest noFollow = request("/redirect");
    noFollow.followRedirects = false;
    HttpRequest fewRedirects = request("/loop");
    fewRedirects.maxRedirects = 3;

    // ok is false for anything but a delivered success: 404 and an unfollowed 302 keep their
    // status, and the 404 its page. An oversized body keeps status 200 but is dropped whole, and
    // refused schemes or connections report status 0.
    const std::vector<Case> cases = {
        {"ok", request("/hello"), true, 200, "hello, orcs", ""},
        {"not found keeps status and page", request("/missing"), false, 404, "no such page", "404"},
        {"redirect followed", request("/redirect"), true, 200, "hello, orcs", ""},
        {"redirect not followed", noFollow, false, 302, "", "302"},
        {"redirect loop stops", fewRedirects, false, 302, "", "redirect"},
        {"redirect to file refused", request("/to-file"), false, 302, "", "rotocol"},
        {"body exactly at the limit", limited("/exact", 1000), true, 200, std::string(1000, 'e'),
         ""},
        {"announced body over the limit", limited("/big", 1000), false, 200, "", "larger"},
        {"unannounced body over the limit", limited("/big-unannounced", 5000), false, 200, "",
         "larger"},
        {"refused connection",
         HttpRequest{"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"}, false, 0, "",
         "connect"},
        {"not an http url", HttpRequest{"file:///etc/hostname"}, false, 0, "", "http"},
        {"ftp url", HttpRequest{"ftp://127.0.0.1/"}, false, 0, "", "http"},
    };
    for (const Case& c : cases) {
        const HttpResponse response = Fetch(c.request);
        EXPECT_EQ(response.ok, c.ok) << c.name << ": " << response.error;
        EXPECT_EQ(response.status, c.status) << c.name;
        EXPECT_EQ(response.body, c.body) << c.name;
        if (c.ok) {
            EXPECT_EQ(response.error, "") << c.name;
        } else {
            EXPECT_FALSE(response.error.empty()) << c.name;
            EXPECT_NE(response.error.find(c.errorFragment), std::string::npos)
                << c.name << ": " << response.error;
        }
    }
    EXPECT_EQ(client_.Pending(), 0u);
}

TEST_F(HttpClientTest, RedirectFollowedHitsBothPaths) {
    EXPECT_TRUE(Fetch(HttpRequest{server_.Url("/redirect")}).ok);
    EXPECT_EQ(server_.Paths(), (std::vector<std::string>{"/redirect", "/hello"}));
}

TEST_F(HttpClientTest, TimeoutEndsARequestTheServerNeverAnswers) {
    HttpRequest request{server_.Url("/silent")};
    request.timeoutSeconds = 0.3;
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse response = Fetch(request);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error.find("imeout"), std::string::npos) << response.error;
    // Far above the 0.3 s timeout to allow for a slow machine, while still proving the timeout
    // ended it, as the server never answers.
    EXPECT_LT(took, 10.0);
}

TEST_F(HttpClientTest, CallbacksRunOnlyInsidePollOnTheCallingThread) {
    bool polling = false;
    int calls = 0;
    bool outsidePoll = false;
    std::thread::id thread;
    auto record = [&](const HttpResponse&) {
        ++calls;
        // Sticky: one call outside Poll leaves it true, whatever comes later.
        outsidePoll = outsidePoll || !polling;
        thread = std::this_thread::get_id();
    };
    client_.Get(HttpRequest{server_.Url("/hello")}, record);
    client_.Get(HttpRequest{server_.Url("/missing")}, record);
    client_.Get(HttpRequest{"not a url"}, record);
    EXPECT_EQ(client_.Pending(), 3u);
    EXPECT_EQ(calls, 0);  // even the refused one waits for Poll

    for (int i = 0; i < 200 && calls < 3; ++i) {
        // A finished request waits for Poll rather than calling back from the worker.
        if (client_.WaitForCompleted(0.5)) {
            EXPECT_LT(calls, 3);
        }
        // Raised just around Poll, so record can tell a call made from inside it from one made
        // during Get or the wait.
        polling = true;
        client_.Poll();
        polling = false;
    }
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(outsidePoll);
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(client_.Pending(), 0u);
}

TEST_F(HttpClientTest, CallbackMayStartAnotherRequest) {
    std::optional<HttpResponse> second;
    // Get is called while Poll is still delivering, so the client has to accept new requests
    // mid-delivery. The second answer may arrive in the same round or a later one; the loop allows
    // both.
    client_.Get(HttpRequest{server_.Url("/hello")}, [&](const HttpResponse&) {
        client_.Get(HttpRequest{server_.Url("/missing")},
                    [&](const HttpResponse& response) { second = response; });
    });
    for (int i = 0; i < 200 && !second; ++i) {
        client_.WaitForCompleted(0.5);
        client_.Poll();
    }
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->status, 404);
}

TEST(CurlHttpClientShutdownTest, DestructorCancelsATransferInFlight) {
    TestServer server;
    bool called = false;
    auto client = std::make_unique<CurlHttpClient>();
    HttpRequest request{server.Url("/silent")};
    // Much longer than the 2 s allowed below, so a quick destructor cannot be explained by the
    // timeout.
    request.timeoutSeconds = 60;
    client->Get(request, [&](const HttpResponse&) { called = true; });
    // Makes sure the request has reached the server, so the reset hits a transfer in flight and
    // not one still unsent.
    ASSERT_TRUE(server.WaitForSilentRequest());

    const auto start = std::chrono::steady_clock::now();
    client.reset();
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 2.0);
    EXPECT_FALSE(called);
}

TEST(HttpGlobalTest, SetHttpReplacesAndNullRestoresTheBuiltInClient) {
    class FakeHttp : public HttpClient {
    public:
        void Get(HttpRequest request, Callback) override { urls.push_back(request.url); }
        void Poll() override {}
        size_t Pending() const override { return 0; }
        std::vector<std::string> urls;
    };
    FakeHttp fake;
    SetHttp(&fake);
    // The fake ignores its callback, so nullptr is enough here.
    Http().Get(HttpRequest{"http://example.com/"}, nullptr);
    EXPECT_EQ(fake.urls, std::vector<std::string>{"http://example.com/"});
    // fake is a local, so the global pointer must let go of it before the test returns.
    SetHttp(nullptr);
    EXPECT_NE(dynamic_cast<CurlHttpClient*>(&Http()), nullptr);
}

}  // namespace
}  // namespace engine
