/*
 * Lets tests make real HTTP transfers against a server inside the test process. Outside the wasm
 * build, an acceptor thread hands each connection to its own handler thread, which reads one
 * request head, records its target, waits while that target is held, then sends the stored answer
 * and closes. The test thread steers this through the route, hold and target collections, all
 * guarded by one mutex, with one condition variable for releases and another for arrivals. A stop
 * pipe wakes threads blocked on sockets at shutdown. The wasm build gets inert types with the same
 * interface.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/Http.h"

namespace testing_support {

#ifdef __EMSCRIPTEN__

// The wasm build has neither threads for the server nor the desktop's libcurl client: tests
// of real HTTP transfers skip there (kLoopbackHttp), and these stand-ins let them compile.
inline constexpr bool kLoopbackHttp = false;
inline constexpr const char* kNoLoopbackHttp =
    "needs a loopback HTTP server on a thread and the desktop's HTTP client; the wasm build has "
    "no threads (the browser's fetch is checked in the browser tests)";

// Mirrors the interface of the real server so that test bodies compile unchanged, but it starts
// nothing: settings are dropped and waits report failure at once.
class LoopbackHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string location;
    };
    LoopbackHttpServer() = default;
    explicit LoopbackHttpServer(std::map<std::string, Answer>) {}
    std::string BaseUrl() const { return "http://127.0.0.1:9"; }
    std::string Url(std::string_view target) const { return BaseUrl() + std::string(target); }
    void Set(const std::string&, Answer) {}
    void Hold(const std::string&) {}
    void Release(const std::string&) {}
    bool WaitForRequests(size_t) { return false; }
    std::vector<std::string> Targets() const { return {}; }
};

class LoopbackHttpClient : public engine::HttpClient {
public:
    // The callback is dropped without being called, so a test that waited for it here would not
    // finish.
    void Get(engine::HttpRequest, Callback) override {}
    void Poll() override {}
    size_t Pending() const override { return 0; }
    bool WaitForCompleted(double) { return false; }
};

#else

inline constexpr bool kLoopbackHttp = true;
inline constexpr const char* kNoLoopbackHttp = "";
using LoopbackHttpClient = engine::CurlHttpClient;

// A loopback HTTP/1.1 server for tests: fixed answers by request target (path and query),
// one thread per connection, on 127.0.0.1 and a port the system picks. A held target waits
// with its answer until the test releases it, so a test decides in which frame a transfer
// ends. Unknown targets answer 404.
class LoopbackHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string location;  // sent as a Location header when not empty
    };

    // Everything the acceptor thread touches must be ready before it starts, so the socket and the
    // pipe come first and the thread last. Listening before the constructor returns also means a
    // client can connect straight away.
    LoopbackHttpServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (listenFd_ < 0 ||
            ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listenFd_, 64) != 0 || ::pipe(stopPipe_) != 0) {
            throw std::runtime_error("loopback server setup failed");
        }
        // Binding to port 0 made the system choose a free port, so the real number has to be read
        // back before a URL can be built. It arrives in network byte order.
        socklen_t length = sizeof address;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    // The delegated constructor has already started the acceptor, so a request could arrive while
    // the routes are installed. That is why the lock is needed even in a constructor.
    explicit LoopbackHttpServer(std::map<std::string, Answer> routes) : LoopbackHttpServer() {
        std::lock_guard lock(mutex_);
        routes_ = std::move(routes);
    }

    ~LoopbackHttpServer() {
        {
            // Setting the flag under the mutex keeps a handler from missing it between testing its
            // wait condition and going to sleep.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        const char stop = 's';
        // The byte is never read back, so the pipe stays readable and this single write wakes the
        // acceptor and each handler blocked in poll.
        [[maybe_unused]] ssize_t written = ::write(stopPipe_[1], &stop, 1);
        // The acceptor appends to handlers_, so it must have ended before the loop below walks
        // that vector.
        acceptor_.join();
        for (auto& handler : handlers_) handler.join();
        ::close(listenFd_);
        ::close(stopPipe_[0]);
        ::close(stopPipe_[1]);
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(std::string_view target) const { return BaseUrl() + std::string(target); }

    // Adds or replaces an answer. A handler looks its answer up after the hold ends, so an answer
    // set while the request is held is the one that gets sent.
    void Set(const std::string& target, Answer answer) {
        std::lock_guard lock(mutex_);
        routes_[target] = std::move(answer);
    }

    // The answer for target waits until Release(target).
    void Hold(const std::string& target) {
        std::lock_guard lock(mutex_);
        held_.insert(target);
    }
    void Release(const std::string& target) {
        {
            std::lock_guard lock(mutex_);
            held_.erase(target);
        }
        // Handlers for different targets share this condition variable, so all are woken and each
        // checks its own target again.
        released_.notify_all();
    }

    // Blocks until count requests have arrived (bounded as a safety net only).
    bool WaitForRequests(size_t count) {
        // The count covers the server's whole life, not the time since the last call: after two
        // requests, waiting for 2 returns at once and waiting for 3 needs one more. The result is
        // false if 20 seconds pass first.
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return targets_.size() >= count; });
    }

    // Every request target received, in arrival order.
    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

private:
    // Waits for fd to be readable; false when the server is stopping.
    bool WaitReadable(int fd) {
        // The stop pipe is polled next to fd, so a wait without a timeout can still be ended by
        // the destructor.
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0) {
        }
        // Stopping wins even when fd has data as well.
        return (fds[1].revents & POLLIN) == 0;
    }

    void AcceptLoop() {
        while (WaitReadable(listenFd_)) {
            int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            // Handle returns early in several places, so the socket is closed here, after it,
            // whichever way it ends.
            handlers_.emplace_back([this, client] {
                Handle(client);
                ::close(client);
            });
        }
    }

    // One send may take only part of the data, so the sent prefix is cut off and the rest tried
    // again. MSG_NOSIGNAL turns a client that has hung up into an error return instead of a
    // SIGPIPE that would end the test process.
    static void Send(int fd, std::string_view data) {
        while (!data.empty()) {
            ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent <= 0) return;
            data.remove_prefix(size_t(sent));
        }
    }

    static const char* Reason(int status) {
        switch (status) {
            case 200:
                return "OK";
            case 301:
                return "Moved Permanently";
            case 302:
                return "Found";
            case 307:
                return "Temporary Redirect";
            case 404:
                return "Not Found";
            case 500:
                return "Internal Server Error";
            default:
                return "Status";
        }
    }

    void Handle(int fd) {
        std::string request;
        char buffer[4096];
        // The head can arrive in several pieces, so reading goes on until the blank line that ends
        // it. A request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!WaitReadable(fd)) return;
            ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, size_t(got));
        }
        // The target lies between the first two spaces: in "GET /a?x=1 HTTP/1.1" start is 4, the
        // next space is at 10, and the six characters "/a?x=1" are taken.
        const size_t start = request.find(' ') + 1;
        const std::string target = request.substr(start, request.find(' ', start) - start);

        Answer answer{404, "no such page", ""};
        {
            std::unique_lock lock(mutex_);
            // Recorded before the hold is applied, so a test can hold a target, wait for its
            // request to arrive, and only then release it.
            targets_.push_back(target);
            arrived_.notify_all();
            released_.wait(lock, [&] { return stopping_ || !held_.count(target); });
            if (stopping_) return;
            // The answer is copied so that the mutex is free again before the slow part, the
            // sending.
            if (auto it = routes_.find(target); it != routes_.end()) answer = it->second;
        }
        std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " +
                           Reason(answer.status) +
                           "\r\nContent-Type: text/csv; charset=utf-8\r\nContent-Length: " +
                           std::to_string(answer.body.size()) + "\r\nConnection: close\r\n";
        if (!answer.location.empty()) head += "Location: " + answer.location + "\r\n";
        Send(fd, head + "\r\n" + answer.body);
    }

    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> handlers_;  // acceptor thread only, joined after it ends
    // Guards stopping_, routes_, held_ and targets_. It is mutable so that the const Targets() can
    // lock it.
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::condition_variable arrived_;
    bool stopping_ = false;
    std::map<std::string, Answer> routes_;
    std::set<std::string> held_;
    std::vector<std::string> targets_;
};

#endif  // __EMSCRIPTEN__

}  // namespace testing_support
