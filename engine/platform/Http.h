#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct HttpRequest {
    std::string url;
    double timeoutSeconds = 30;   // whole transfer; 0 or less: no limit
    size_t maxBytes = 32u << 20;  // a longer body fails the request
    bool followRedirects = true;
    int maxRedirects = 10;
};

struct HttpResponse {
    bool ok = false;    // the transfer completed and the status is 2xx
    int status = 0;     // 0 when no response arrived
    std::string body;   // empty when the body was over the limit
    std::string error;  // readable text when not ok
};

// HTTP GET with results delivered on the main thread.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;
    // Starts a request; done runs later, inside Poll, exactly once.
    virtual void Get(HttpRequest request, Callback done) = 0;
    // Runs the callbacks of finished requests on the calling (main) thread.
    virtual void Poll() = 0;
    // Requests whose callback has not run yet.
    virtual size_t Pending() const = 0;
};

// Whether the URL uses a scheme the client fetches (http or https).
bool IsHttpUrl(std::string_view url);

// libcurl on one worker thread. Only http and https, redirects included. Destroying it cancels
// the transfers in flight and drops their callbacks without running them.
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Get(HttpRequest request, Callback done) override;
    void Poll() override;
    size_t Pending() const override { return callbacks_.size(); }

    // Blocks up to maxSeconds until a finished request waits for Poll; says whether one does.
    // For callers with nothing else to do (tools, tests).
    bool WaitForCompleted(double maxSeconds);

private:
    struct Worker;
    struct Finished {
        uint64_t id;
        HttpResponse response;
    };

    std::unique_ptr<Worker> worker_;
    // Callbacks stay on the main thread; the worker only sees ids.
    std::map<uint64_t, Callback> callbacks_;
    std::deque<Finished> ready_;
    uint64_t nextId_ = 1;
};

// The platform's own client, made on first use: libcurl on the desktop, the browser's fetch in
// the web build.
HttpClient& PlatformHttp();

// The process-wide client (the platform's own until one is set). Not owned.
HttpClient& Http();
// nullptr restores the built-in client.
void SetHttp(HttpClient* client);

}  // namespace engine
