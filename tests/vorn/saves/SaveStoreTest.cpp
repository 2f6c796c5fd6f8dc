/*
 * Pins down the text format of the save store and the behaviour of the items built on it. A save
 * has four lines, for integers, floats, strings and booleans in that order, and an entry is
 * written as "key: value | ". The values live in one map per type, while items are registered by
 * key and read and write those maps, so a load changes what an existing item returns. All of this
 * state is shared by the whole process, so every store test starts and ends with a reset.
 */
#include "vorn/saves/SaveStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Errors.h"

namespace Vorn {
namespace {

using Data = SaveStore::Data;

// Resetting on both sides keeps a test free of what ran before it and leaves nothing for the next
// one.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override { SaveStore::ResetForTests(); }
    void TearDown() override { SaveStore::ResetForTests(); }
};

// Four empty lines joined by three line feeds; the last line has none after it.
TEST_F(SaveStoreTest, EmptyStoreWritesThreeLineFeeds) {
    EXPECT_EQ(Data::Get(), "\n\n\n");
}

TEST_F(SaveStoreTest, GetWritesEachMapOnItsLineInInsertionOrder) {
    SaveStore::ItemInt::Create("money", 500);
    SaveStore::ItemBool::Create("ads", true);
    EXPECT_EQ(Data::Get(), "money: 500 | \n\n\nads: True | ");

    SaveStore::ItemInt::Create("debt", -3);
    SaveStore::ItemFloat::Create("half", 0.5f);
    // Floats are written with seven significant digits, so 12345678 becomes 1.234568E+07 and would
    // load back as 12345680.
    SaveStore::ItemFloat::Create("big", 12345678.0f);
    SaveStore::ItemString::Create("name", "Orc chief");
    // An empty text leaves two spaces in a row, one from ": " and one from " | ".
    SaveStore::ItemString::Create("empty", "");
    SaveStore::ItemBool::Create("muted", false);
    EXPECT_EQ(Data::Get(),
              "money: 500 | debt: -3 | \n"
              "half: 0.5 | big: 1.234568E+07 | \n"
              "name: Orc chief | empty:  | \n"
              "ads: True | muted: False | ");
}

// What a text reads as, seen through the text Get writes back.
struct LoadCase {
    const char* name;
    const char* text;
    const char* written;
};

TEST_F(SaveStoreTest, LoadReadsTextsAsTheFormatAllows) {
    // A line is cut at " | " and an entry at ": ". In "a: 1 |  | b: 2 | " the second piece is
    // empty and ends the line, so b is lost. "s: x: y" gives three pieces, of which the third is
    // dropped. Numbers and booleans may have spaces around them, but in a text those spaces belong
    // to the value.
    const LoadCase cases[] = {
        {"empty text", "", "\n\n\n"},
        {"one integer", "a: 1 | \n\n\n", "a: 1 | \n\n\n"},
        {"empty entry ends the line", "a: 1 |  | b: 2 | \n\n\n", "a: 1 | \n\n\n"},
        {"extra pair pieces dropped", "\n\ns: x: y | \n", "\n\ns: x | \n"},
        {"lines after the fourth ignored", "a: 1 | \n\n\nb: True | \nc: 2 | \nmore",
         "a: 1 | \n\n\nb: True | "},
        {"same key in two maps", "k: 1 | \n\n\nk: False | ", "k: 1 | \n\n\nk: False | "},
        {"loose number forms", "a:  -3  | b: +7 | \nf: 1,000.5 | g: -Infinity | h: 1e-05 | \n\n",
         "a: -3 | b: 7 | \nf: 1000.5 | g: -Infinity | h: 1E-05 | \n\n"},
        {"booleans by case and white space", "\n\n\nb: true | c:  TRUE  | d: false | ",
         "\n\n\nb: True | c: True | d: False | "},
        {"text kept unchanged", "\n\ns:  spaced  | t:  | u: 12 | \n",
         "\n\ns:  spaced  | t:  | u: 12 | \n"},
    };
    for (const auto& c : cases) {
        SaveStore::ResetForTests();
        Data::Int.Set("stale", 9);  // Load starts from empty maps
        Data::Load(c.text);
        EXPECT_EQ(Data::Get(), c.written) << c.name;
    }
}

// The kind of error Load must throw: IndexOutOfRangeError for a missing line, FormatError for an
// entry that doesn't read.
enum class Fails { MissingLine, Format };

struct BadLoadCase {
    const char* name;
    const char* text;
    Fails error;
    const char* keptAfterwards;  // no rollback: what was read before the failure stays
};

TEST_F(SaveStoreTest, LoadFailsOnMalformedTextsKeepingWhatItRead) {
    // Lines and entries are stored as they are read, so the last column shows how far Load came.
    // "a: 1" alone is stored before the second line is missed, and "a: 1 | b | " keeps a.
    // 2147483648 is one more than a 32-bit integer holds.
    const BadLoadCase cases[] = {
        {"only one line", "a: 1", Fails::MissingLine, "a: 1 | \n\n\n"},
        {"three lines", "a: 1 | \n\n", Fails::MissingLine, "a: 1 | \n\n\n"},
        {"entry without pair separator", "a: 1 | b | \n\n\n", Fails::Format, "a: 1 | \n\n\n"},
        {"separator without its space", "a:1 | \n\n\n", Fails::Format, "\n\n\n"},
        {"integer not a number", "a: x | \n\n\n", Fails::Format, "\n\n\n"},
        {"integer overflow", "a: 2147483648 | \n\n\n", Fails::Format, "\n\n\n"},
        {"integer with decimals", "a: 1.5 | \n\n\n", Fails::Format, "\n\n\n"},
        {"float malformed", "a: 1 | \nf: 1.2.3 | \n\n", Fails::Format, "a: 1 | \n\n\n"},
        {"boolean yes", "\n\n\nb: yes | ", Fails::Format, "\n\n\n"},
        {"key repeated in a line", "a: 1 | a: 2 | \n\n\n", Fails::Format, "a: 1 | \n\n\n"},
    };
    for (const auto& c : cases) {
        SaveStore::ResetForTests();
        try {
            Data::Load(c.text);
            // Reached only when Load threw nothing. An error of any other type isn't caught here
            // and fails the test by itself.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const engine::IndexOutOfRangeError&) {
            EXPECT_EQ(c.error, Fails::MissingLine) << c.name;
        } catch (const engine::FormatError&) {
            EXPECT_EQ(c.error, Fails::Format) << c.name;
        }
        EXPECT_EQ(Data::Get(), c.keptAfterwards) << c.name;
    }
}

// Where Load stops at the first fault, Salvage drops the faulty entry, gives a reason for it and
// reads on.
TEST_F(SaveStoreTest, SalvageKeepsEveryEntryThatReadsAndSaysWhatItLeftOut) {
    struct Case {
        const char* name;
        const char* text;
        const char* kept;
        std::vector<std::string> leftOut;  // a fragment of each reason, in order
    };
    const Case cases[] = {
        {"only one line", "a: 1", "a: 1 | \n\n\n", {"no line 1", "no line 2", "no line 3"}},
        {"entry without pair separator",
         "a: 1 | b | c: 3 | \n\n\n",
         "a: 1 | c: 3 | \n\n\n",
         {"'b' of the Int line has no key-value separator"}},
        {"integer not a number",
         "test: abc | money: 77 | \n\n\n",
         "money: 77 | \n\n\n",
         {"'abc' of key 'test' is not a valid Int"}},
        {"integer overflow",
         "a: 2147483648 | b: -2147483648 | \n\n\n",
         "b: -2147483648 | \n\n\n",
         {"'2147483648'"}},
        {"key repeated: the first stays",
         "a: 1 | a: 2 | b: 3 | \n\n\n",
         "a: 1 | b: 3 | \n\n\n",
         {"'a' repeats in the Int line"}},
        {"faults in every line",
         "a: x | \nf: 1.2.3 | g: 2 | \ns: |\nb: maybe | c: TRUE | ",
         "\ng: 2 | \n\nc: True | ",
         {"'x'", "'1.2.3'", "'|' of key 's'", "'maybe'"}},
        {"an empty entry still ends its line", "a: 1 |  | b: x | \n\n\n", "a: 1 | \n\n\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveStore::ResetForTests();
        const std::vector<std::string> leftOut = Data::Salvage(c.text);
        EXPECT_EQ(Data::Get(), c.kept);
        // Must stop the test on a mismatch, because the loop uses one index for both lists.
        ASSERT_EQ(leftOut.size(), c.leftOut.size());
        for (size_t i = 0; i < leftOut.size(); ++i)
            EXPECT_NE(leftOut[i].find(c.leftOut[i]), std::string::npos) << leftOut[i];
    }
}

TEST_F(SaveStoreTest, SalvageOfATextLoadReadsGivesWhatLoadGives) {
    // The last text has a third piece in "s: x: y" and a fifth line. Load ignores both, and
    // Salvage must ignore them too without giving a reason.
    for (const char* text :
         {"", "\n\n\n", "money: 500 | \n\n\nads: True | ",
          "a: 1 | \nf: 1E-05 | \ns: x: y | lt: 01/02/2026 10:00:00 | \nb: true | \nfifth"}) {
        SCOPED_TRACE(text);
        SaveStore::ResetForTests();
        Data::Load(text);
        const std::string loaded = Data::Get();
        // The maps still hold what Load read. Salvage has to empty them first, or every key would
        // be reported as repeated.
        EXPECT_TRUE(Data::Salvage(text).empty());
        EXPECT_EQ(Data::Get(), loaded);
    }
}

TEST_F(SaveStoreTest, TextWrittenByGetLoadsBackToTheSameValues) {
    // Values at the edge of the format: the lowest integer, a fraction that binary can't hold
    // exactly, infinity, and a time whose colons have no space after them and so don't cut the
    // entry.
    SaveStore::ItemInt::Create("min", std::numeric_limits<int32_t>::min());
    SaveStore::ItemFloat::Create("tenth", 0.1f);
    SaveStore::ItemFloat::Create("inf", std::numeric_limits<float>::infinity());
    SaveStore::ItemString::Create("lt", "03/14/2024 09:26:53");
    SaveStore::ItemBool::Create("off", false);
    const std::string text = Data::Get();

    Data::Load(text);
    EXPECT_EQ(SaveStore::Int["min"].Value(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(SaveStore::Float["tenth"].Value(), 0.1f);
    EXPECT_TRUE(std::isinf(SaveStore::Float["inf"].Value()));
    EXPECT_EQ(SaveStore::String["lt"].Value(), "03/14/2024 09:26:53");
    EXPECT_FALSE(SaveStore::Bool["off"].Value());
    EXPECT_EQ(Data::Get(), text);
}

// Whatever a text loads to is written back as a text that loads to the same values.
TEST_F(SaveStoreTest, EveryTextThatLoadsIsWrittenBackAsOneThatLoadsTheSame) {
    struct Case {
        const char* name;
        const char* text;
        const char* written;
    };
    // In "s: a |" the last entry has no closing separator, so its value is "a |". Written with " |
    // " after it, the text would be cut right after the a and read as something else. "a|b" has no
    // spaces around its bar and can be kept.
    const Case cases[] = {
        // A last entry without its closing separator reads a value the writer cannot hold:
        // that entry is left out (and logged), the rest of the save stays.
        {"text value exactly a bar", "m: 5 | \n\ns: |\n", "m: 5 | \n\n\n"},
        {"text value ending in space and bar", "\n\nlt: 01/02/2024 10:00:00 | s: a |\n",
         "\n\nlt: 01/02/2024 10:00:00 | \n"},
        {"open last entry that can be held", "a: 1\n\ns: a|b\nk: true",
         "a: 1 | \n\ns: a|b | \nk: True | "},
        {"bars that are no separator", "\n\ns: |a | t: a| | u:  | \n",
         "\n\ns: |a | t: a| | u:  | \n"},
    };
    for (const auto& c : cases) {
        SaveStore::ResetForTests();
        ASSERT_NO_THROW(Data::Load(c.text)) << c.name;
        const std::string written = Data::Get();
        EXPECT_EQ(written, c.written) << c.name;
        // The second round is the real check: the written text must load without an error and come
        // out the same again.
        ASSERT_NO_THROW(Data::Load(written)) << c.name << ": the written text loads";
        EXPECT_EQ(Data::Get(), written) << c.name;
    }
}

TEST_F(SaveStoreTest, ATextTheFormatCannotHoldIsRefusedWhenSet) {
    SaveStore::ItemInt::Create("money", 500);
    auto& item = SaveStore::ItemString::Create("s", "start");
    int changes = 0, owner = 0;
    item.onChanged.Add(&owner, "count", [&] { ++changes; });
    // A value is refused if it would be cut in the wrong place once written. "| a" becomes "s: |
    // a", where the space before it completes a separator, and "a |" does the same with the space
    // that follows. ": " inside a value would split the pair, and a line feed would shift the
    // later lines.
    for (const char* bad : {"|", "a |", "| a", "a | b", "x: y", "a:  b", "two\nlines", " |"}) {
        EXPECT_THROW(item.Value(bad), engine::FormatError) << bad;
        EXPECT_EQ(item.Value(), "start") << bad << ": the stored value stays";
    }
    EXPECT_EQ(changes, 0) << "a refused write notifies nobody";
    // These come close but hold no full separator: "a |b" lacks the space after its bar, "a:" the
    // space after its colon, and "x:\ty" has a tab there.
    for (const char* good : {"", " ", "a|", "|a", "a:", ":a", "a :b", "||", "a  |b", "x:\ty"}) {
        ASSERT_NO_THROW(item.Value(good)) << good;
        const std::string text = Data::Get();
        // The same item is read after the load, so the value has to survive the trip through the
        // text. The money on another line must come through unchanged too.
        Data::Load(text);
        EXPECT_EQ(item.Value(), good) << "written as " << text;
        EXPECT_EQ(SaveStore::Int["money"].Value(), 500) << good;
    }
}

// The check comes before anything is stored or registered, so a failed Create leaves neither an
// item nor a value behind.
TEST_F(SaveStoreTest, AKeyOrStartTextTheFormatCannotHoldIsRefusedAtCreation) {
    EXPECT_THROW(SaveStore::ItemInt::Create("a: b", 1), engine::FormatError);
    EXPECT_THROW(SaveStore::ItemBool::Create("a | b", true), engine::FormatError);
    EXPECT_THROW(SaveStore::ItemFloat::Create("line\nfeed", 1), engine::FormatError);
    EXPECT_THROW(SaveStore::ItemString::Create("s", "x |"), engine::FormatError);
    EXPECT_FALSE(SaveStore::Int.Contains("a: b"));
    EXPECT_FALSE(SaveStore::String.Contains("s"));
    EXPECT_EQ(Data::Get(), "\n\n\n") << "nothing reached the maps";
    // A bar, a colon or spaces alone are fine in a key.
    SaveStore::ItemInt::Create("| a:", 3);
    // Written as "| a:: 3 | ". The first ": " starts at the second colon, so the key comes back
    // whole as "| a:".
    Data::Load(Data::Get());
    EXPECT_EQ(SaveStore::Int["| a:"].Value(), 3);
}

// Create uses its start value only for a key the data lacks: a stays 8 and b stays 7 in their
// loaded order, and only c is added, at the end.
TEST_F(SaveStoreTest, CreateKeepsLoadedValuesAndAppendsNewKeys) {
    Data::Load("b: 7 | a: 8 | \n\n\n");
    SaveStore::ItemInt& a = SaveStore::ItemInt::Create("a", 0);
    SaveStore::ItemInt::Create("c", 1);
    SaveStore::ItemInt::Create("b", 0);

    EXPECT_EQ(a.Value(), 8);
    EXPECT_EQ(&SaveStore::Int["a"], &a);
    EXPECT_EQ(Data::Get(), "b: 7 | a: 8 | c: 1 | \n\n\n");
}

// A write isn't compared with the old value, so setting 600 twice notifies twice. Subscriptions
// are removed by the same owner and name they were added with.
TEST_F(SaveStoreTest, EveryWriteRaisesOnChangedAlsoWithTheSameValue) {
    SaveStore::ItemInt& money = SaveStore::ItemInt::Create("money", 500);
    int calls = 0;
    int seen = 0;
    money.onChanged.Add(this, "count", [&] {
        ++calls;
        seen = money.Value();  // the map already holds the new value
    });
    money.Value(600);
    money.Value(600);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen, 600);

    money.onChanged.Remove(this, "count");
    money.Value(700);
    EXPECT_EQ(calls, 2);
}

// An item remembers where its value stood; whatever moves the values (the map growing, a load,
// a copy put in its place) must send it looking again.
TEST_F(SaveStoreTest, AnItemReadsThePresentValueWhereverTheMapMovedIt) {
    SaveStore::ItemInt& money = SaveStore::ItemInt::Create("money", 500);
    ASSERT_EQ(money.Value(), 500);
    // With 200 more keys the map grows, so a place the item remembered may no longer be valid.
    for (int i = 0; i < 200; ++i) SaveStore::ItemInt::Create("k" + std::to_string(i), i);
    EXPECT_EQ(money.Value(), 500) << "after the map grew";
    money.Value(501);
    EXPECT_EQ(money.Value(), 501);

    // The loaded text puts money second, though it was first before, so an item still using its
    // old position would read 5.
    Data::Load("k1: 5 | money: 42 | \n\n\n");
    EXPECT_EQ(money.Value(), 42) << "after a load";

    OrderedMap<std::string, int32_t> copy;
    copy.Add("money", 7);
    Data::Int = copy;
    EXPECT_EQ(money.Value(), 7) << "after a copy was put in place";
    // The key is gone now, so the item must throw instead of returning the 7 it read last.
    Data::Int = OrderedMap<std::string, int32_t>{};
    EXPECT_THROW(money.Value(), engine::KeyNotFoundError) << "after an empty map was moved in";
}

// A kept item is the registry's lookup done once: a key registered later is found then, and a
// registry emptied and filled again is read through its new item.
TEST_F(SaveStoreTest, AKeptItemFollowsItsRegistry) {
    SaveStore::KeptItem<SaveStore::ItemInt> kept(SaveStore::Int, "stage");
    // Making the kept item doesn't look up the key; only Get does, so it may exist before the item
    // it refers to.
    EXPECT_THROW(kept.Get(), engine::KeyNotFoundError);
    SaveStore::ItemInt& first = SaveStore::ItemInt::Create("stage", 2);
    EXPECT_EQ(&kept.Get(), &first);
    SaveStore::ItemInt::Create("other", 0);
    EXPECT_EQ(&kept.Get(), &first) << "other keys leave it alone";

    // The reset empties the registry, so the address found earlier must be given up. Get throws
    // until the key is registered again and then returns the new item.
    SaveStore::ResetForTests();
    EXPECT_THROW(kept.Get(), engine::KeyNotFoundError);
    SaveStore::ItemInt& second = SaveStore::ItemInt::Create("stage", 5);
    EXPECT_EQ(kept.Get().Value(), 5);
    EXPECT_EQ(&kept.Get(), &second);
}

TEST_F(SaveStoreTest, ValueOfAKeyMissingFromDataThrowsAndWritingAddsItBack) {
    SaveStore::ItemString& lt = SaveStore::ItemString::Create("lt", "start");
    SaveStore::ItemInt::Create("money", 500);
    // The items stay registered, but their values are gone from the maps. Reading throws instead
    // of falling back to the start value, and a write puts the key back. Money is never written
    // again, so it is missing from the final text.
    Data::Load("");  // a later load that lacks the key
    EXPECT_THROW(lt.Value(), engine::KeyNotFoundError);

    lt.Value("later");
    EXPECT_EQ(lt.Value(), "later");
    EXPECT_EQ(Data::Get(), "\n\nlt: later | \n");
}

TEST_F(SaveStoreTest, RegistryLookupOfAnUnregisteredKeyThrowsNamingIt) {
    SaveStore::ItemInt::Create("money", 500);
    EXPECT_TRUE(SaveStore::Int.Contains("money"));
    EXPECT_FALSE(SaveStore::Bool.Contains("money"));
    try {
        SaveStore::Bool["money"];
        FAIL() << "no error";
    } catch (const engine::KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("money"), std::string::npos) << e.what();
    }
    // A lookup never creates an item, so a misspelt key shows up as an error.
    EXPECT_THROW(SaveStore::Int["Money"], engine::KeyNotFoundError);  // keys are case-sensitive
}

// The failed Create changes nothing: the first item stays registered and keeps 500, not 1.
TEST_F(SaveStoreTest, SecondItemForARegisteredKeyThrowsDuplicate) {
    SaveStore::ItemInt& first = SaveStore::ItemInt::Create("money", 500);
    EXPECT_THROW(SaveStore::ItemInt::Create("money", 1), engine::DuplicateKeyError);
    EXPECT_EQ(&SaveStore::Int["money"], &first);
    EXPECT_EQ(first.Value(), 500);
    // The maps are independent: the same key in another type is a different item.
    EXPECT_NO_THROW(SaveStore::ItemBool::Create("money", true));
}

TEST_F(SaveStoreTest, ResetingRewritesTheStartValueThroughTheEarlierItemSilently) {
    Data::Load("money: 120 | \n\n\n");
    SaveStore::ItemInt& money = SaveStore::ItemInt::Create("money", 500);
    int calls = 0;
    money.onChanged.Add(this, "count", [&] { ++calls; });
    ASSERT_EQ(money.Value(), 120);

    // While this is set, Create on a registered key writes the start value and returns the
    // existing item instead of throwing. Here 120 goes back to 500 without a notification. The
    // caller must clear the flag again.
    SaveStore::reseting = true;
    SaveStore::ItemInt& again = SaveStore::ItemInt::Create("money", 500);
    SaveStore::reseting = false;

    EXPECT_EQ(&again, &money);
    EXPECT_EQ(&SaveStore::Int["money"], &money);
    EXPECT_EQ(money.Value(), 500);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(SaveStore::Int.Count(), 1);
}

TEST_F(SaveStoreTest, ResetingForAnUnregisteredKeyWritesTheValueWithoutRegistering) {
    SaveStore::reseting = true;
    SaveStore::ItemFloat& standIn = SaveStore::ItemFloat::Create("speed", 1.5f);
    SaveStore::ItemFloat& sameStandIn = SaveStore::ItemFloat::Create("speed", 2.5f);
    SaveStore::reseting = false;

    EXPECT_EQ(&standIn, &sameStandIn);
    EXPECT_EQ(standIn.Value(), 2.5f);
    EXPECT_FALSE(SaveStore::Float.Contains("speed"));
    EXPECT_THROW(SaveStore::Float["speed"], engine::KeyNotFoundError);

    // Outside a reset the key can still be registered, keeping the value the reset wrote.
    SaveStore::ItemFloat& registered = SaveStore::ItemFloat::Create("speed", 9.0f);
    EXPECT_NE(&registered, &standIn);
    EXPECT_EQ(registered.Value(), 2.5f);
}

// Add refuses a key that exists and leaves its value alone, while Set overwrites it in place. So b
// goes from 1 to 4, the 3 is never stored, and b keeps the first position.
TEST(OrderedMapTest, KeepsFirstInsertionOrderUntilCleared) {
    OrderedMap<std::string, int> map;
    EXPECT_TRUE(map.Add("b", 1));
    EXPECT_TRUE(map.Add("a", 2));
    EXPECT_FALSE(map.Add("b", 3));
    map.Set("b", 4);  // replaced where it stands
    map.Set("c", 5);

    std::string order;
    for (const auto& [key, value] : map) order += key + "=" + std::to_string(value) + " ";
    EXPECT_EQ(order, "b=4 a=2 c=5 ");

    // Clearing forgets the old order as well: b came first before, but c, added first this time,
    // now leads.
    map.Clear();
    EXPECT_FALSE(map.Contains("b"));
    map.Add("c", 1);
    map.Add("b", 2);
    EXPECT_EQ(map.begin()->first, "c");
    EXPECT_EQ(map.Count(), 2);
}

}  // namespace
}  // namespace Vorn
