#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/SpriteRenderer.h"
#include "vorn/core/Manager.h"

namespace Vorn {

struct Key_Leaderboard {
    static constexpr const char* main = "main";
};

// A rank of 0 is no place on the board (a player without a score there). An avatar may be a
// picture still on its way (engine::Pictures); an empty name is a player who shows none.
struct LeaderboardEntry {
    std::string playerName;
    engine::Sprite avatar;
    int32_t score = 0;
    int32_t rank = 0;
};

// Declared ahead because the two classes need each other: the manager returns service pointers,
// and the service's methods use the manager's callback types.
class LeaderboardService;

// Posts the player's score to a named leaderboard and fetches its entries.
class Leaderboards : public Manager {
public:
    using OnEntriesReceived = std::function<void(const std::vector<LeaderboardEntry>&)>;
    using OnEntryReceived = std::function<void(const LeaderboardEntry&)>;

    // Why a service could not answer: its callbacks then wait no more, and this event says so
    // (with the board's key) to whoever shows the board.
    enum class Error { NotSignedIn, NoSuchBoard, TooManyRequests, Offline, Failed };
    static inline engine::Event<std::string, Error> onError;

    // Null until the manager completes and again once it is destroyed.
    static Leaderboards* instance;
    // Gives null when there is no usable service, so it can serve as a test before the calls that
    // throw.
    static LeaderboardService* service();
    static bool availableForThisPlayer();

    // The manager takes the score or callback first and the key second; the services the key
    // first.
    static void SetScore(int32_t score, const std::string& leaderboardKey);
    static void GetEntries(OnEntriesReceived onReceived, const std::string& leaderboardKey);
    static void GetPlayerEntry(OnEntryReceived onReceived, const std::string& leaderboardKey);
    // A guest of a portal may sign in, from the board only; onDone says whether the player is
    // signed in afterwards.
    static bool canSignIn();
    static void SignIn(std::function<void(bool signedIn)> onDone);

    std::string managerName() const override { return "Vorn Leaderboards"; }

    static void ResetForTests() { instance = nullptr; }

protected:
    void OnInitialized() override;
    void OnDestroyed() override;

private:
    // Gives the service or throws InvalidOperationError; it does not return null.
    static LeaderboardService& Require();
};

class LeaderboardService : public Service {
public:
    virtual bool availableForThisPlayer() const = 0;
    virtual void SetScore(const std::string& leaderboardKey, int32_t score) = 0;
    virtual void GetEntries(const std::string& leaderboardKey,
                            Leaderboards::OnEntriesReceived onReceived) = 0;
    virtual void GetPlayerEntry(const std::string& leaderboardKey,
                                Leaderboards::OnEntryReceived onReceived) = 0;
    virtual bool canSignIn() const { return false; }
    virtual void SignIn(std::function<void(bool)> onDone) {
        if (onDone) onDone(availableForThisPlayer());
    }
};

// One local score in the preferences store and a fixed list of entries from the scene. A
// player entry set without a rank takes the place its score earns among the entries.
class Test_LeaderboardService : public LeaderboardService {
public:
    // The one preferences key under which SetScore stores and GetPlayerEntry reads.
    static constexpr const char* prefsScoreKey = "lb_score";

    // Off by default, so the manager passes over this service. When on, it wins over those after
    // it in the list.
    bool _useInBuild = false;
    // Decides just the answer of availableForThisPlayer; scores and entries work either way.
    bool _playerRegistered = true;
    // Gives the name, avatar and rank; the score comes from the store, or is 0 when none was
    // saved.
    LeaderboardEntry _playerEntry;
    std::vector<LeaderboardEntry> _entries;

    bool supported() const override { return _useInBuild; }
    void Initialize() override { InitCompleted(); }
    bool availableForThisPlayer() const override { return _playerRegistered; }
    void SetScore(const std::string& leaderboardKey, int32_t score) override;
    void GetEntries(const std::string& leaderboardKey,
                    Leaderboards::OnEntriesReceived onReceived) override;
    void GetPlayerEntry(const std::string& leaderboardKey,
                        Leaderboards::OnEntryReceived onReceived) override;
};

}  // namespace Vorn
