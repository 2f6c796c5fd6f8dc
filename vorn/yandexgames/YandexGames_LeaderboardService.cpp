/*
 * Answers the framework's leaderboard questions from the portal page through YG_Leaderboards.
 * GetEntries and GetPlayerEntry file their callbacks under the board's key, and the first one
 * starts a Read while later ones join it. The page's reply comes back to Answer, which empties
 * that key's waiting list, parses the JSON and calls the callbacks, or raises
 * Leaderboards::onError. Initialization completes only after the bridge reports the SDK ready.
 */
#include "vorn/yandexgames/YandexGames_LeaderboardService.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "vorn/core/Core.h"
#include "vorn/yandexgames/YG_Bridge.h"

namespace Vorn::YandexGames {
namespace {

using Json = nlohmann::json;

// A field of the page's entry, or the default where it is missing or of another kind (the
// page's text is outside input: nothing in it may fail the answer).
int32_t Int(const Json& e, const char* name) {
    auto it = e.find(name);
    if (it == e.end() || !it->is_number_integer()) return 0;
    // Values are clamped into 0 to INT32_MAX: 3000000000 becomes 2147483647 and -5 becomes 0. A
    // fraction such as 12.5 has already been turned into 0 above.
    const auto v = it->get<int64_t>();
    return v < 0 ? 0 : int32_t(std::min<int64_t>(v, INT32_MAX));
}

std::string Text(const Json& e, const char* name) {
    auto it = e.find(name);
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
}

LeaderboardEntry EntryOf(const Json& e) {
    LeaderboardEntry entry;
    if (!e.is_object()) return entry;
    entry.playerName = Text(e, "name");
    entry.rank = Int(e, "rank");
    entry.score = Int(e, "score");
    const std::string avatar = Text(e, "avatar");
    // Stores only the picture's name; the pixels arrive in a separate message under the same name.
    if (!avatar.empty()) entry.avatar = {YG_Leaderboards::AvatarPicture(avatar)};
    return entry;
}

}  // namespace

bool YandexGames_LeaderboardService::supported() const {
    return YG_Page::connected();
}

void YandexGames_LeaderboardService::Initialize() {
    StartRoutine(WaitForSdk());
}

engine::Routine YandexGames_LeaderboardService::WaitForSdk() {
    co_await engine::WaitUntil([] { return YG_Sdk::available(); });
    InitCompleted();
}

bool YandexGames_LeaderboardService::availableForThisPlayer() const {
    return YG_Leaderboards::signedIn();
}

bool YandexGames_LeaderboardService::canSignIn() const {
    return !YG_Leaderboards::signedIn();
}

void YandexGames_LeaderboardService::SignIn(std::function<void(bool)> onDone) {
    YG_Leaderboards::SignIn([onDone](bool signedIn) {
        if (onDone) onDone(signedIn);
    });
}

void YandexGames_LeaderboardService::SetScore(const std::string& key, int32_t score) {
    YG_Leaderboards::SetScore(key, score);
}

void YandexGames_LeaderboardService::GetEntries(const std::string& key,
                                                Leaderboards::OnEntriesReceived onReceived) {
    // Must be read before waiting_[key], which creates the entry and would make every read look
    // already started. The callback is filed before Read, so it is there even if the answer comes
    // during that call.
    const bool reading = waiting_.count(key) != 0;
    waiting_[key].entries.push_back(std::move(onReceived));
    if (!reading) Read(key);
}

void YandexGames_LeaderboardService::GetPlayerEntry(const std::string& key,
                                                    Leaderboards::OnEntryReceived onReceived) {
    const bool reading = waiting_.count(key) != 0;
    waiting_[key].player.push_back(std::move(onReceived));
    if (!reading) Read(key);
}

void YandexGames_LeaderboardService::Read(const std::string& key) {
    // The request can outlive this service, so the callback holds a handle instead of this and
    // drops the answer when the service is gone.
    engine::Handle<YandexGames_LeaderboardService> self(this);
    YG_Leaderboards::GetLeaderboard(key, kTop, [self, key](bool ok, std::string payload) {
        if (auto* service = self.Get()) service->Answer(key, ok, payload);
    });
}

Leaderboards::Error YandexGames_LeaderboardService::ErrorOf(std::string_view code) {
    if (code == "sign_in") return Leaderboards::Error::NotSignedIn;
    if (code == "no_board") return Leaderboards::Error::NoSuchBoard;
    if (code == "busy") return Leaderboards::Error::TooManyRequests;
    if (code == "offline") return Leaderboards::Error::Offline;
    // Also reached by "failed", which Answer passes for an unusable board.
    return Leaderboards::Error::Failed;
}

void YandexGames_LeaderboardService::Answer(const std::string& key, bool ok,
                                            const std::string& payload) {
    auto it = waiting_.find(key);
    if (it == waiting_.end()) return;
    // Callbacks are taken out before any runs, so one that asks for the same board again starts a
    // fresh read instead of joining this finished one.
    Waiting waiting = std::move(it->second);
    waiting_.erase(it);
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object. It
    // therefore takes the same error path as the null value used for a failed read.
    const Json board = ok ? Json::parse(payload, nullptr, false) : Json();
    if (ok && !board.is_object())
        engine::Log::Error(Core::Prefix("Vorn YandexGames") +
                           "The page's leaderboard is not a JSON object.");
    if (!board.is_object()) {
        // On an error the waiting callbacks are not called; listeners learn of it from the event,
        // once for the whole read.
        Leaderboards::onError.Invoke(key, ErrorOf(ok ? "failed" : payload));
        return;
    }
    std::vector<LeaderboardEntry> entries;
    if (auto list = board.find("entries"); list != board.end() && list->is_array())
        for (const auto& e : *list) entries.push_back(EntryOf(e));
    LeaderboardEntry player;
    // A null or missing player leaves a default entry, and the callbacks still run.
    if (auto p = board.find("player"); p != board.end()) player = EntryOf(*p);
    for (auto& callback : waiting.player)
        if (callback) callback(player);
    for (auto& callback : waiting.entries)
        if (callback) callback(entries);
}

}  // namespace Vorn::YandexGames
