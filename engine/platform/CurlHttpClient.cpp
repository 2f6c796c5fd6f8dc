/*
 * Fetches over HTTP with libcurl on one worker thread and hands the results to callbacks on the
 * thread that calls Poll. Get stores the callback under an id and queues a job; the worker turns
 * it into a transfer and puts the response in finished, from where Poll moves it to ready_ and
 * runs the callback. The mutex guards just the queues and the stop flag between the threads.
 * ready_ and callbacks_ are used without it, so Get, Poll and WaitForCompleted belong on one
 * thread.
 */
#include <curl/curl.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/platform/Http.h"

namespace engine {
namespace {

// The result is kept in a static, so after a failed init every later call throws again instead of
// going on without curl.
void GlobalInitOnce() {
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (result != CURLE_OK)
        throw Error(std::string("curl_global_init failed: ") + curl_easy_strerror(result));
}

}  // namespace

// The thread and the curl handles it drives. Other threads touch just the guarded queues, the stop
// flag and curl_multi_wakeup.
struct CurlHttpClient::Worker {
    struct Job {
        uint64_t id;
        HttpRequest request;
    };

    // One request in flight; owned by the worker thread alone.
    struct Transfer {
        uint64_t id = 0;
        CURL* easy = nullptr;
        std::string url;
        std::string body;
        size_t maxBytes = 0;
        // Set by OnData so that Complete can tell a size abort from other write errors.
        bool tooBig = false;
        // curl writes here and holds a pointer to the Transfer, so the object must stay at one
        // address until its easy handle is cleaned up; hence the unique_ptr in transfers.
        char errorText[CURL_ERROR_SIZE] = {};
    };

    std::mutex mutex;
    std::condition_variable finishedSignal;
    std::vector<Job> incoming;       // guarded by mutex
    std::vector<Finished> finished;  // guarded by mutex
    bool stopping = false;           // guarded by mutex
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;  // worker thread only
    std::thread thread;

    Worker() {
        multi = curl_multi_init();
        if (multi == nullptr) throw Error("curl_multi_init failed");
        // Started last, since Run uses multi and the other members at once.
        thread = std::thread([this] { Run(); });
    }

    // The wakeup ends a poll that could otherwise last up to a second. multi is freed after the
    // join because the worker uses it until then. Requests still waiting or in flight get no
    // response.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void Submit(Job job) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(job));
        }
        // A wakeup sent while the worker is not polling is remembered by curl, so the next poll
        // returns at once and the job is not left waiting.
        curl_multi_wakeup(multi);
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // A body of exactly maxBytes passes: with a limit of 10 and 8 bytes held, a chunk of 2 is
        // stored and a chunk of 3 aborts.
        if (transfer->body.size() + bytes > transfer->maxBytes) {
            transfer->tooBig = true;
            return 0;  // aborts the transfer
        }
        transfer->body.append(data, bytes);
        return bytes;
    }

    // Runs on the worker thread. A failure to set up goes through Finish, so the caller's callback
    // still gets an answer.
    void Start(Job job) {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = job.id;
        transfer->url = std::move(job.request.url);
        transfer->maxBytes = job.request.maxBytes;
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            Finish(job.id, {false, 0, {}, "cannot create a transfer"});
            return;
        }
        transfer->easy = easy;
        // Just the url has been moved out of the request; the fields read below are intact.
        const HttpRequest& request = job.request;
        curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(request.maxRedirects));
        if (request.timeoutSeconds > 0) {
            // Rounded up because curl takes 0 as no timeout: 0.0004 seconds becomes 1 ms, not 0.
            // The cap keeps the value within a 32-bit long.
            const double millis = std::ceil(request.timeoutSeconds * 1000.0);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millis > 2e9 ? 2000000000L : long(millis));
        }
        // Refuses early when the length is announced; OnData catches the rest.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::OnData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "PortalHorde");
        // Lets Complete find the Transfer from the easy handle alone.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            Finish(job.id, {false, 0, {}, "cannot start the transfer"});
            return;
        }
        transfers.push_back(std::move(transfer));
    }

    void Complete(CURL* easy, CURLcode result) {
        Transfer* transfer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);

        HttpResponse response;
        response.status = static_cast<int>(status);
        // Tested before the general error, since an abort by OnData would otherwise show as a
        // plain write error. The partial body is not passed on.
        if (transfer->tooBig || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = "response larger than the limit of " +
                             std::to_string(transfer->maxBytes) + " bytes";
        } else if (result != CURLE_OK) {
            response.error = curl_easy_strerror(result);
            if (transfer->errorText[0] != '\0')
                response.error += std::string(": ") + transfer->errorText;
        } else {
            response.ok = status >= 200 && status < 300;
            if (!response.ok) response.error = "HTTP status " + std::to_string(status);
            // An error page is kept too: callers may show or log it.
            response.body = std::move(transfer->body);
        }
        // The handle leaves multi before it is freed, and the id is copied before erase_if
        // destroys the transfer.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        const uint64_t id = transfer->id;
        std::erase_if(transfers, [transfer](const auto& t) { return t.get() == transfer; });
        Finish(id, std::move(response));
    }

    void Finish(uint64_t id, HttpResponse response) {
        {
            std::lock_guard lock(mutex);
            finished.push_back({id, std::move(response)});
        }
        finishedSignal.notify_all();
    }

    void Run() {
        std::vector<Job> jobs;
        while (true) {
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                // Takes the whole queue in one swap, so Submit never waits while curl works.
                jobs.swap(incoming);
            }
            for (auto& job : jobs) Start(std::move(job));
            jobs.clear();

            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            // The message is not valid once its handle is removed, so Complete receives the handle
            // and result as values.
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg == CURLMSG_DONE)
                    Complete(message->easy_handle, message->data.result);
            }
            // Wakes on socket activity, curl's own timers, or curl_multi_wakeup.
            int timeoutMs = 1000;
            // curl reports -1 when it has no timer. A value of 40 shortens the wait to 40 ms; -1
            // or 5000 leaves it at 1000.
            long curlTimeout = -1;
            if (curl_multi_timeout(multi, &curlTimeout) == CURLM_OK && curlTimeout >= 0 &&
                curlTimeout < timeoutMs) {
                timeoutMs = static_cast<int>(curlTimeout);
            }
            curl_multi_poll(multi, nullptr, 0, timeoutMs, nullptr);
        }
        // Shutting down: drop whatever is still in flight.
        for (auto& transfer : transfers) {
            curl_multi_remove_handle(multi, transfer->easy);
            curl_easy_cleanup(transfer->easy);
        }
        transfers.clear();
    }
};

CurlHttpClient::CurlHttpClient() {
    GlobalInitOnce();
    worker_ = std::make_unique<Worker>();
}

// Destroying worker_ stops and joins the thread.
CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::Get(HttpRequest request, Callback done) {
    const uint64_t id = nextId_++;
    callbacks_.emplace(id, std::move(done));
    if (!IsHttpUrl(request.url)) {
        // Refused here, still answered through Poll like every other request.
        ready_.push_back({id, {false, 0, {}, "only http and https URLs are fetched"}});
        return;
    }
    worker_->Submit({id, std::move(request)});
}

// Callbacks run after the lock is released, so they may call Get. A request refused there joins
// ready_ and is answered in this same Poll.
void CurlHttpClient::Poll() {
    {
        std::lock_guard lock(worker_->mutex);
        for (auto& item : worker_->finished) ready_.push_back(std::move(item));
        worker_->finished.clear();
    }
    // One at a time, so a callback that throws leaves the rest for the next Poll.
    while (!ready_.empty()) {
        Finished item = std::move(ready_.front());
        ready_.pop_front();
        auto it = callbacks_.find(item.id);
        if (it == callbacks_.end()) continue;
        Callback callback = std::move(it->second);
        // Erased before the call, so a callback runs once even if it throws, and may itself add
        // entries to the map.
        callbacks_.erase(it);
        if (callback) callback(item.response);
    }
}

bool CurlHttpClient::WaitForCompleted(double maxSeconds) {
    // Refused requests sit in ready_ and never signal, so they are looked for first. True means
    // Poll has something to deliver, not that callbacks have run.
    if (!ready_.empty()) return true;
    std::unique_lock lock(worker_->mutex);
    const auto limit = std::chrono::duration<double>(maxSeconds > 0 ? maxSeconds : 0);
    return worker_->finishedSignal.wait_for(lock, limit,
                                            [this] { return !worker_->finished.empty(); });
}

// Made on first use and shared by all callers.
HttpClient& PlatformHttp() {
    static CurlHttpClient builtIn;
    return builtIn;
}

}  // namespace engine
