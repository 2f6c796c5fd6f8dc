/*
 * Feeds DecodeUtf8 a table of byte strings and compares the code points it returns, for valid
 * sequences of one to four bytes and for malformed ones.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

TEST(Utf8Test, DecodesEveryLengthAndReplacesMalformedSequences) {
    const char32_t R = kReplacementCharacter;
    // A malformed sequence gives one replacement character, not one per byte, and a letter that
    // cuts it off is still decoded: E2 82 41 gives R and A. Some literals are split because a hex
    // escape would take a following A or b as another digit.
    const Case cases[] = {
        {"ascii", "Ab 1", U"Ab 1"},
        {"two bytes: Turkish s-cedilla and Cyrillic yo", "\xC5\x9F\xD1\x91", {0x15F, 0x451}},
        {"dotless i and dotted capital I", "\xC4\xB1\xC4\xB0", {0x131, 0x130}},
        {"three bytes: euro", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes: emoji", "\xF0\x9F\x98\x80", {0x1F600}},
        {"stray continuation byte", "a\x80z", {U'a', R, U'z'}},
        {"sequence cut off at the end", "a\xE2\x82", {U'a', R}},
        {"sequence cut off by a letter",
         "\xE2\x82"
         "A",
         {R, U'A'}},
        {"overlong slash", "\xC0\xAF", {R}},
        {"surrogate half", "\xED\xA0\x80", {R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R}},
        {"invalid lead byte",
         "\xFF"
         "b",
         {R, U'b'}},
        {"empty", "", U""},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

}  // namespace
}  // namespace engine
