#pragma once

// Every input that reaches the game passes one of a few seams (the pointer, the screen size, the
// application's notices, the page's messages, the clocks, the frame's length, the store's
// flushes). Each seam tells the journal what it took; a recorder listens and writes it down, and
// a replay hands the recorded inputs back through the same seams while it keeps those from
// outside away. A seam added later is recorded and replayed by defining its Kind.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::journal {

using Fields = std::vector<std::string>;

// The frame an input belongs to: the one running, or the next one when the input comes between
// frames; 0 before the first scene is loaded (1 without an engine).
uint64_t CurrentStep();

// Hears every input as the game takes it. One at a time; not owned.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void Heard(uint64_t step, std::string_view kind, const Fields& fields) = 0;
};
void SetListener(Listener* listener);
bool Listening();

// What plays a record: told at the start of every frame, before it runs, to hand over that
// frame's inputs. While one is set the game takes no input from outside. Not owned.
class Source {
public:
    virtual ~Source() = default;
    virtual void BeforeStep(uint64_t step) = 0;
};
void SetSource(Source* source);
bool Replaying();
// Whether an input arriving now may reach the game: always, except from outside during a
// replay.
bool Admits();

// One kind of input as records name it, and how a replay gives it to the game again. Define each
// once, at namespace scope, in the file of the seam that takes it, so a kind exists wherever its
// input can.
//
// `fields` spells the fields a record's line must have, one letter each: 'n' a number, 'i' a
// whole number, 'b' 0 or 1, 't' any text; a trailing '*' lets the last letter repeat (none or
// more). `check`, where given, looks further at fields that passed.
class Kind {
public:
    using Replay = void (*)(const Fields&);
    using Check = bool (*)(const Fields&);
    Kind(std::string_view name, std::string_view fields, Replay replay, Check check = nullptr);
    Kind(const Kind&) = delete;
    Kind& operator=(const Kind&) = delete;

    static const Kind* Find(std::string_view name);
    const std::string& name() const { return name_; }
    // Empty when the fields make such an input; else why not.
    std::string Problem(const Fields& fields) const;
    // Hands the input to the game; Admits() is true meanwhile.
    void Apply(const Fields& fields) const;

private:
    std::string name_;
    std::string fields_;
    Replay replay_;
    Check check_;
};

// Tells the listener of an input the seam has let in already.
void Note(std::string_view kind, const Fields& fields);
// At a seam: false when the input must be dropped (a replay plays); else the listener, if any,
// hears it (fields() makes its fields only then) and the seam goes on.
template <typename MakeFields>
bool Take(std::string_view kind, MakeFields&& fields) {
    if (!Admits()) return false;
    if (Listening()) Note(kind, fields());
    return true;
}

// The length of the frame about to run, asked once at the start of every frame: the record's
// during a replay (whose inputs of that frame are handed over first), else `measured`. Heard
// whenever it changes.
double FrameDelta(double measured);

// Number texts in records: the shortest text that reads back to the same value.
std::string FormatNumber(double value);
std::string FormatNumber(float value);
std::string FormatInt(int64_t value);
std::optional<double> ParseNumber(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<int64_t> ParseInt(std::string_view text);

// Forgets the listener, the source and the last frame length (tests).
void ResetForTests();

}  // namespace engine::journal
