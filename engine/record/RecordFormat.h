#pragma once

// The text of a record: one line per header value, input or state check, flushed as the game
// goes, so a record of a game that crashed reads up to its last frame.
//
//   portal-horde-record  1                      format and version
//   <key>  <field>...                           header: what the run started from
//   <frame>  <kind>  <field>...                 an input of that frame (journal kinds)
//   <frame>  hash  <part>=<hash>...             the state after that frame
//   end  <frames>  <part>=<hash>...             the run ended after that many frames
//
// Fields are separated by one tab and escaped as EscapeText does; every line ends with a line
// feed. Frames never go back from one line to the next.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/record/Journal.h"

namespace engine::record {

inline constexpr std::string_view kMagic = "portal-horde-record";
inline constexpr int kVersion = 1;
inline constexpr std::string_view kHash = "hash";
inline constexpr std::string_view kEnd = "end";

// Each part's hash, as the state gave it (a record keeps them folded, FoldHash).
using Hashes = std::vector<std::pair<std::string, uint64_t>>;

struct HeaderLine {
    size_t line = 0;
    std::string key;
    journal::Fields fields;
};

struct Entry {
    size_t line = 0;
    uint64_t step = 0;
    std::string kind;
    journal::Fields fields;
};

struct Check {
    size_t line = 0;
    uint64_t step = 0;
    Hashes hashes;
};

struct Record {
    std::vector<HeaderLine> header;
    std::vector<Entry> entries;  // inputs, in order
    std::vector<Check> checks;   // state checks, in order
    std::optional<Check> end;    // step: the frames run; none when the run never ended
    size_t lines = 0;

    // The first header line with that key, or nullptr.
    const HeaderLine* Find(std::string_view key) const;
    // The frame of the last line.
    uint64_t LastStep() const;
};

// One line: the fields escaped and joined by tabs, and a line feed.
std::string Line(const journal::Fields& fields);
std::string MagicLine();
std::string EntryLine(uint64_t step, std::string_view kind, const journal::Fields& fields);
std::string CheckLine(uint64_t step, const Hashes& hashes);
std::string EndLine(uint64_t frames, const Hashes& hashes);

// Reads a record's text. Throws FormatError saying what is wrong, with the line's number:
// another format version, a line cut off or not understood (an unknown input, fields that do
// not make one, a frame that goes back).
Record Parse(std::string_view text);

}  // namespace engine::record
