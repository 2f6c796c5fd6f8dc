/*
 * Builds records as text, reads them with Parse and compares either the parts that come out or the
 * exact error. A record is lines of tab-separated fields: a magic line with the format version,
 * headers such as seed, inputs that open with their frame, checks with hashes, and an end line.
 * The first test writes its input, check and end lines with the format's own functions, which
 * holds writer and reader to each other; the broken texts are written by hand and go through one
 * parameterised test.
 */
#include "engine/record/RecordFormat.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Errors.h"
#include "engine/input/Input.h"

namespace {

using engine::record::Parse;

const std::string kMagic = "portal-horde-record\t1\n";

TEST(RecordFormatTest, FieldsWithTabsLineFeedsAndBackslashesReadBackAsWritten) {
    const engine::journal::Fields fields{"YG_Saves", "HTML_OnSavesReceived",
                                         "a\tb\nc\\d\re\x01 | money: 5"};
    const std::string text = kMagic + "seed\t7\n" + engine::record::EntryLine(3, "page", fields) +
                             engine::record::CheckLine(3, {{"save", 0xabcdef12u}}) +
                             engine::record::EndLine(4, {{"save", 0x1234u}});
    // The last field holds a carriage return, so finding none in the text shows it was escaped.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const auto record = Parse(text);
    ASSERT_EQ(record.entries.size(), 1u);
    EXPECT_EQ(record.entries[0].fields, fields);
    EXPECT_EQ(record.entries[0].step, 3u);
    EXPECT_EQ(record.entries[0].line, 3u);
    ASSERT_NE(record.Find("seed"), nullptr);
    EXPECT_EQ(record.Find("seed")->fields, engine::journal::Fields{"7"});
    ASSERT_EQ(record.checks.size(), 1u);
    EXPECT_EQ(record.checks[0].hashes[0].second, 0xabcdef12u);
    ASSERT_TRUE(record.end);
    EXPECT_EQ(record.end->step, 4u);
}

// The text is a whole file and the error a whole message, compared for equality: rewording a
// message in the parser means changing it here too.
struct BadRecord {
    const char* name;
    std::string text;
    std::string error;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadRecord's namespace;
// a failing case then shows its name.
void PrintTo(const BadRecord& c, std::ostream* os) {
    *os << c.name;
}

class RecordFormatErrorTest : public ::testing::TestWithParam<BadRecord> {};

TEST_P(RecordFormatErrorTest, SaysWhatIsWrongAndOnWhichLine) {
    try {
        Parse(GetParam().text);
        // Reached only when Parse returns without throwing.
        FAIL() << "read as a record";
    } catch (const engine::FormatError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordFormatErrorTest,
    ::testing::Values(
        BadRecord{"Empty", "", "the file is empty"},
        BadRecord{"OtherFile", "portal-horde-prefs 1\nend\t0\n", "not a record of this game"},
        BadRecord{"OtherVersion", "portal-horde-record\t2\n",
                  "a record of format version 2; this build reads version 1"},
        BadRecord{"CutLine", kMagic + "3\tdown\t10\t2",
                  "line 2: the line is cut off (no line feed)"},
        BadRecord{"EmptyLine", kMagic + "\n", "line 2: the line is empty"},
        BadRecord{"UnknownInput", kMagic + "3\tjump\t1\n", "line 2: unknown input 'jump'"},
        BadRecord{"FieldMissing", kMagic + "3\tdown\t10\n",
                  "line 2: 'down' takes 2 fields, the line has 1"},
        BadRecord{"FieldTooMany", kMagic + "3\tfocus\t1\t1\n",
                  "line 2: 'focus' takes 1 field, the line has 2"},
        BadRecord{"NotANumber", kMagic + "3\tdown\t1O\t2\n", "line 2: '1O' is not a number"},
        BadRecord{"NotAFlag", kMagic + "3\tpause\tyes\n", "line 2: 'yes' is not 0 or 1"},
        BadRecord{"FrameGoesBack", kMagic + "5\tfocus\t1\n4\tfocus\t0\n",
                  "line 3: frame 4 is before frame 5 of the line above"},
        BadRecord{"HeaderAmongInputs", kMagic + "5\tfocus\t1\nseed\t3\n",
                  "line 3: 'seed' is not a frame number"},
        BadRecord{"BadHash", kMagic + "5\thash\tsave=12\n",
                  "line 2: 'save=12' is not a part's name and hash"},
        BadRecord{"BadEscape", kMagic + "5\tpage\ta\\q\tb\tc\n", "line 2: unknown escape"},
        BadRecord{"AfterTheEnd", kMagic + "end\t0\n1\tfocus\t1\n",
                  "line 3: a line after the end line"},
        BadRecord{"EndBeforeItsFrames", kMagic + "9\tfocus\t1\nend\t3\n",
                  "line 3: the end comes before frame 9"}));

}  // namespace
