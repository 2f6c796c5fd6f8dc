/*
 * Performs HTTP GETs with the browser's fetch and delivers the results from Poll. Get stores the
 * callback under a new id, Finish queues a response with that id, and Poll brings the two
 * together. A heap-allocated Ticket carries the client, id and size limit through Emscripten's C
 * callbacks.
 */
#include <emscripten/fetch.h>

#include <cstring>
#include <deque>
#include <map>

#include "engine/platform/Http.h"

namespace engine {
namespace {

// The browser's fetch: the transfer runs in the browser, its end is queued and handed to the
// callback in Poll, on the main thread as everywhere else.
class FetchHttpClient : public HttpClient {
public:
    void Get(HttpRequest request, Callback done) override {
        const uint64_t id = nextId_++;
        // Stored before the URL check, so a refused URL is also reported through Poll and the
        // callback never runs inside Get.
        callbacks_[id] = std::move(done);
        if (!IsHttpUrl(request.url)) {
            Finish(id, {false, 0, {}, "only http and https URLs are fetched"});
            return;
        }
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        // Seconds become milliseconds, 3 giving 3000; zero or less gives 0, meaning no timeout.
        attr.timeoutMSecs = request.timeoutSeconds > 0
                                ? static_cast<unsigned long>(request.timeoutSeconds * 1000)
                                : 0;
        auto* ticket = new Ticket{this, id, request.maxBytes};
        attr.userData = ticket;
        // Success and failure share one handler, which tells them apart by status and frees the
        // ticket.
        attr.onsuccess = &OnEnd;
        attr.onerror = &OnEnd;
        emscripten_fetch(&attr, request.url.c_str());
    }

    void Poll() override {
        while (!ready_.empty()) {
            auto [id, response] = std::move(ready_.front());
            ready_.pop_front();
            auto it = callbacks_.find(id);
            if (it == callbacks_.end()) continue;
            // Taken out of the map before the call, so the callback may start another Get. If that
            // URL is refused at once, its response joins ready_ and is delivered by this same
            // loop.
            Callback done = std::move(it->second);
            callbacks_.erase(it);
            if (done) done(response);
        }
    }

    // Includes finished requests whose response still waits for Poll.
    size_t Pending() const override { return callbacks_.size(); }

private:
    struct Ticket {
        FetchHttpClient* client;
        uint64_t id;
        size_t maxBytes;
    };

    static void OnEnd(emscripten_fetch_t* fetch) {
        auto* ticket = static_cast<Ticket*>(fetch->userData);
        HttpResponse r;
        r.status = fetch->status;
        // The browser follows redirects itself; what arrives is the final answer.
        if (fetch->status == 0) {
            r.error = "no response (network error, timeout or refused by the browser)";
        } else if (fetch->numBytes > ticket->maxBytes) {
            r.error = "the body is over the limit";
        } else {
            r.body.assign(fetch->data, size_t(fetch->numBytes));
            // A 404 keeps its body but has ok false and the error "HTTP status 404".
            r.ok = fetch->status >= 200 && fetch->status < 300;
            if (!r.ok) r.error = "HTTP status " + std::to_string(fetch->status);
        }
        ticket->client->Finish(ticket->id, std::move(r));
        delete ticket;
        // Frees the fetch's data, so the body had to be copied into the response first.
        emscripten_fetch_close(fetch);
    }

    void Finish(uint64_t id, HttpResponse response) { ready_.push_back({id, std::move(response)}); }

    std::map<uint64_t, Callback> callbacks_;
    std::deque<std::pair<uint64_t, HttpResponse>> ready_;
    uint64_t nextId_ = 1;
};

}  // namespace

HttpClient& PlatformHttp() {
    // Lives as long as the page: fetches in flight point at it.
    static auto* builtIn = new FetchHttpClient();
    return *builtIn;
}

}  // namespace engine
