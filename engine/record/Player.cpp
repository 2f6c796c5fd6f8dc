/*
 * Feeds a record's inputs to the game step by step and compares state hashes on the way. The
 * constructor adds a Render system, becomes the journal's source and applies the entries of step
 * 0; from then on BeforeStep applies what is due and AfterFrame compares the frame's check.
 * HandOver undoes both registrations, whether reached from BeforeStep, Finish or the destructor.
 */
#include "engine/record/Player.h"

#include <algorithm>
#include <cstdio>

#include "engine/record/StateHash.h"

namespace engine {

Player::Player(Engine& engine, const record::Record& record, std::optional<uint64_t> until)
    : engine_(engine), record_(record) {
    frames_ = record.end ? record.end->step : record.LastStep();
    if (until && *until < frames_) frames_ = *until;
    system_ = engine_.AddSystem(FramePhase::Render, [this](const FrameTime& t) { AfterFrame(t); });
    journal::SetSource(this);
    Play(0);  // what came before the first scene
}

Player::~Player() {
    HandOver();
}

// With 100 frames to play, step 101 hands over at its start, so input from outside stays shut out
// between those two frames.
void Player::BeforeStep(uint64_t step) {
    if (step > frames_) {
        HandOver();
        return;
    }
    Play(step);
}

void Player::Play(uint64_t upTo) {
    const auto& entries = record_.entries;
    // Steps never go back within a parsed record, so the loop can stop at the first later entry.
    // The index moves on before Apply, so no entry is applied twice.
    while (nextEntry_ < entries.size() && entries[nextEntry_].step <= upTo) {
        const record::Entry& e = entries[nextEntry_++];
        // The record was read by this build, so every kind in it is known.
        journal::Kind::Find(e.kind)->Apply(e.fields);
    }
}

void Player::Finish() {
    if (handedOver_) return;
    const bool toTheEnd = record_.end && frames_ == record_.end->step;
    // Inputs taken between frames carry the next step, so those of the quit after 600 frames stand
    // under 601.
    if (toTheEnd) Play(frames_ + 1);
    HandOver();
}

void Player::HandOver() {
    if (system_) engine_.RemoveSystem(system_);
    system_ = 0;
    // Done only the first time, so a source set after the handover is not cleared by a later call
    // or the destructor.
    if (!handedOver_) journal::SetSource(nullptr);
    handedOver_ = true;
}

void Player::AfterFrame(const FrameTime& time) {
    const auto& checks = record_.checks;
    while (nextCheck_ < checks.size() && checks[nextCheck_].step < time.frameCount) ++nextCheck_;
    if (nextCheck_ < checks.size() && checks[nextCheck_].step == time.frameCount) {
        char where[96];
        std::snprintf(where, sizeof where, "at frame %llu (game time %.2f s)",
                      static_cast<unsigned long long>(time.frameCount), time.time);
        Compare(checks[nextCheck_++], where);
    }
}

void Player::CheckEnd() {
    if (!record_.end || frames_ != record_.end->step) return;
    Compare(*record_.end, "at its end, after the quit");
}

void Player::Compare(const record::Check& check, const std::string& where) {
    // Nothing is compared after the first difference, so parted_ keeps naming the earliest one.
    if (!parted_.empty()) return;
    const auto now = StatePart::HashAll();
    std::string differ;
    size_t count = 0;
    for (const auto& recorded : check.hashes) {
        auto it = std::find_if(now.begin(), now.end(),
                               [&](const auto& p) { return p.first == recorded.first; });
        // A part this build does not have cannot be compared.
        if (it == now.end() || FoldHash(it->second) == recorded.second) continue;
        differ += (count++ ? ", " : "") + recorded.first;
    }
    if (count) {
        parted_ = "The replay parts from its record " + where + " (line " +
                  std::to_string(check.line) + "): " + (count == 1 ? "the part " : "the parts ") +
                  differ + (count == 1 ? " differs" : " differ");
        parted_ += lastAgreed_ ? "; it agreed at frame " + std::to_string(lastAgreed_) + "."
                               : "; no earlier check agreed.";
        return;
    }
    ++agreed_;
    lastAgreed_ = check.step;
}

}  // namespace engine
