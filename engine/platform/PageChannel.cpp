#include "engine/platform/PageChannel.h"

#include <deque>

#include "engine/record/Journal.h"

namespace engine::page {
namespace {

struct Message {
    std::string object, handler, argument;
};

struct State {
    Sender sender;
    Receiver receiver;
    PauseHandler pause;
    std::deque<Message> held;
    bool paused = false;  // the page's last word, for a handler connected after it
    int requesting = 0;   // depth of requests in progress
    bool delivering = false;
};

State& S() {
    static State state;
    return state;
}

bool Hand(const Receiver& receiver, std::string_view object, std::string_view handler,
          std::string_view argument);

// A page's message as the game took it, handed to the receiver again by a replay.
const journal::Kind kPage("page", "ttt", [](const journal::Fields& f) {
    State& s = S();
    if (!s.receiver) return;
    s.delivering = true;
    struct Done {
        ~Done() { S().delivering = false; }
    } done;
    Receiver receiver = s.receiver;
    Hand(receiver, f[0], f[1], f[2]);
});

// Every message reaches the receiver here, and the journal hears it.
bool Hand(const Receiver& receiver, std::string_view object, std::string_view handler,
          std::string_view argument) {
    journal::Note(kPage.name(), {std::string(object), std::string(handler), std::string(argument)});
    return receiver(object, handler, argument);
}

}  // namespace

void SetSender(Sender sender) {
    S().sender = std::move(sender);
}

void Request(std::string_view name, const std::vector<std::string>& args) {
    State& s = S();
    if (!s.sender) return;
    ++s.requesting;
    struct Done {
        ~Done() { --S().requesting; }
    } done;
    // A copy: the page may replace the sender while it answers.
    Sender sender = s.sender;
    sender(name, args);
}

void SetReceiver(Receiver receiver) {
    S().receiver = std::move(receiver);
    DeliverHeld();
}

bool Deliver(std::string_view object, std::string_view handler, std::string_view argument) {
    State& s = S();
    // A replay's messages come from its record.
    if (!journal::Admits()) return false;
    if (!s.receiver || s.requesting > 0 || s.delivering) {
        s.held.push_back({std::string(object), std::string(handler), std::string(argument)});
        return true;
    }
    s.delivering = true;
    struct Done {
        ~Done() { S().delivering = false; }
    } done;
    Receiver receiver = s.receiver;
    return Hand(receiver, object, handler, argument);
}

void DeliverHeld() {
    State& s = S();
    if (s.delivering || s.requesting > 0 || !journal::Admits()) return;
    // Messages held while these run (answers to the requests they make) wait for the next call.
    std::deque<Message> now;
    now.swap(s.held);
    while (!now.empty() && s.receiver) {
        Message m = std::move(now.front());
        now.pop_front();
        s.delivering = true;
        struct Done {
            ~Done() { S().delivering = false; }
        } done;
        Receiver receiver = s.receiver;
        Hand(receiver, m.object, m.handler, m.argument);
    }
    // Without a receiver (disconnected meanwhile) the rest keeps waiting, in order.
    while (!now.empty()) {
        s.held.push_front(std::move(now.back()));
        now.pop_back();
    }
}

size_t HeldCount() {
    return S().held.size();
}

void SetPauseHandler(PauseHandler handler) {
    S().pause = std::move(handler);
    if (S().paused)
        if (auto h = S().pause) h(true);
}

void SetPaused(bool paused) {
    S().paused = paused;
    if (auto handler = S().pause) handler(paused);
}

void ResetForTests() {
    S() = State{};
}

}  // namespace engine::page
