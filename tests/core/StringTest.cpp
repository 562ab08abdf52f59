/*
 * Tests CString and CStringW. The checks cover how used (the characters plus the terminator) and
 * allocated grow, shrink or stay put, copying between the two widths, ordering, equality, number
 * texts, and the search, trim and substring helpers. Appends grow the buffer by doubling unless
 * the new text needs more. Copies, sums, number texts and substrings get exactly the size they
 * use. Several cases pass in the string's own buffer or a null pointer to check that
 * self-reference and null are handled.
 */
#include "engine/core/String.h"

#include <clocale>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/TextOf.h"

// Even the empty string holds its terminator, so used and allocated are both 1.
TEST(StringTest, EmptyStringHoldsOneCharacter) {
    const CString empty;
    EXPECT_EQ(empty.used(), 1u);
    EXPECT_EQ(empty.allocated(), 1u);
    EXPECT_STREQ(empty.c_str(), "");
    EXPECT_TRUE(CString::emptyString().isEmpty());
    EXPECT_TRUE(CStringW::emptyString().isEmpty());
}

TEST(StringTest, ShorterAssignmentKeepsTheBuffer) {
    CString text("abc");
    // "abc" took 4, and the shorter text reuses that buffer instead of shrinking it.
    text = "a";
    EXPECT_EQ(text.allocated(), 4u);
    EXPECT_EQ(text.used(), 2u);
    EXPECT_STREQ(text.c_str(), "a");
    text = static_cast<const char*>(nullptr);
    EXPECT_EQ(text.used(), 1u);
    EXPECT_STREQ(text.c_str(), "");
}

TEST(StringTest, AssigningItselfChangesNothing) {
    CString text("hello");
    text = text.c_str();
    const CString& same = text;
    text = same;
    EXPECT_STREQ(text.c_str(), "hello");
    EXPECT_EQ(text.used(), 6u);
    // A tail of its own buffer is copied in place.
    text = text.c_str() + 2;
    EXPECT_STREQ(text.c_str(), "llo");
}

TEST(StringTest, AssignTakesExactlyCountCharacters) {
    const char16_t unterminated[] = {u'x', u'y', u'z'};
    struct Case {
        const char16_t* before;
        const char16_t* text;
        uint32_t count;
        const char16_t* expected;
        uint32_t allocated;
    };
    // Sizes worked through: from empty, three characters need 4, while "longer text" keeps its 12.
    // A count of 0 or a null text leaves "ab"'s 3 in place with empty text. The unterminated array
    // shows that exactly count characters are read and none past them.
    const Case cases[] = {
        {u"", u"abcdef", 3, u"abc", 4},      {u"longer text", u"abcdef", 3, u"abc", 12},
        {u"ab", unterminated, 3, u"xyz", 4}, {u"ab", u"abcdef", 0, u"", 3},
        {u"ab", nullptr, 5, u"", 3},
    };
    for (const Case& c : cases) {
        CStringW text(c.before);
        text.assign(c.text, c.count);
        EXPECT_EQ(wide(text), c.expected) << c.count;
        EXPECT_EQ(text.used(), std::char_traits<char16_t>::length(c.expected) + 1);
        EXPECT_EQ(text.allocated(), c.allocated) << c.count;
    }
    // Characters of its own buffer are copied in place.
    CStringW text(u"hello");
    text.assign(text.c_str() + 2, 2);
    EXPECT_EQ(wide(text), u"ll");
    EXPECT_EQ(text.allocated(), 6u);
}

TEST(StringTest, AppendingItsOwnTextWhileGrowing) {
    CStringW text(u"ab");
    // "ab" has 3. Appending itself needs 5, so the buffer doubles to 6. Appending "abab" to itself
    // then needs 9, and the buffer doubles to 12.
    text.append(text.c_str());
    text.append(text);
    EXPECT_EQ(wide(text), u"abababab");
    EXPECT_EQ(text.allocated(), 12u) << "3, then doubled twice";
    text.append(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(text.used(), 9u);
}

TEST(StringTest, AppendsDoubleTheBufferWhileSumsAndCopiesAreExact) {
    CString text;
    uint32_t moves = 0;
    for (int i = 0; i < 4096; ++i) {
        const char* before = text.c_str();
        text.append("x");
        // A move shows up as a change in the address c_str returns.
        moves += text.c_str() != before ? 1 : 0;
        ASSERT_GE(text.allocated(), text.used());
        ASSERT_EQ(text.c_str()[text.length()], 0);
    }
    EXPECT_EQ(text.used(), 4097u);
    EXPECT_EQ(text.allocated(), 8192u);
    EXPECT_EQ(moves, 13u) << "1 to 8192 by doubling";
    // 4097 plus 20000 needs 24097, which is more than the 16384 that doubling 8192 would give, so
    // the buffer takes exactly the needed size.
    text.append(std::string(20000, 'y').c_str());
    EXPECT_EQ(text.allocated(), 24097u) << "a text longer than the doubling gets its size";

    const CString copy(text);
    // Copies and sums are sized exactly: "abcd" plus its terminator is 5.
    EXPECT_EQ(copy.allocated(), copy.used());
    const CString sums[] = {CString("ab") + CString("cd"), CString("ab") + "cd",
                            CString("ab") + u"cd", "ab" + CString("cd"), u"ab" + CString("cd")};
    for (const CString& sum : sums) {
        EXPECT_STREQ(sum.c_str(), "abcd");
        EXPECT_EQ(sum.allocated(), 5u);
    }
    // A null right side adds nothing, so "ab" keeps an exact 3.
    EXPECT_EQ((CStringW(u"ab") + static_cast<const char16_t*>(nullptr)).allocated(), 3u);
}

TEST(StringTest, WidthConversionsCopyCharacterByCharacter) {
    // A narrow char is widened as a signed value, so byte 0xE9 becomes 0xFFE9. Narrowing keeps the
    // low byte, so U+0141 gives 0x41 and U+0263 gives 'c'.
    const CStringW widened("a\xE9");
    EXPECT_EQ(widened[0], u'a');
    EXPECT_EQ(widened[1], char16_t(0xFFE9));
    const CString narrowed(u"\u0141b");
    EXPECT_EQ(narrowed[0], 0x41);
    EXPECT_EQ(narrowed[1], 'b');

    CString assigned;
    assigned = u"x\u01FFy";
    EXPECT_STREQ(assigned.c_str(), "x\xFFy");
    EXPECT_EQ(wide(CStringW(u"w") + "\x80"), std::u16string(u"w\uFF80"));
    EXPECT_STREQ((CString("n") + u"\u0263").c_str(), "nc");
    EXPECT_EQ(wide("ab" + CStringW(u"c")), u"abc");
    EXPECT_EQ(wide(u"ab" + CStringW(u"c")), u"abc");
    EXPECT_STREQ(("ab" + CString("c")).c_str(), "abc");
}

TEST(StringTest, NarrowAndWideOrderings) {
    struct Case {
        const char* left;
        const char* right;
        bool less;
    };
    // Narrow comparison treats bytes as signed, so byte 0x80 sorts before A, and a prefix sorts
    // before the longer text.
    const Case narrow[] = {
        {"ab", "abc", true},  {"abc", "ab", false},    {"abc", "abd", true}, {"\x80", "A", true},
        {"A", "\x80", false}, {"same", "same", false}, {"", "a", true},      {"a", "", false},
    };
    for (const Case& c : narrow) {
        EXPECT_EQ(CString(c.left) < CString(c.right), c.less) << c.left << " < " << c.right;
    }

    struct WideCase {
        const char16_t* left;
        const char16_t* right;
        bool less;
    };
    // Wide characters compare as unsigned: é sorts after z, and U+FFFF sorts after U+0100.
    const WideCase wideCases[] = {
        {u"z", u"\u00E9", true},
        {u"\u00E9", u"z", false},
        {u"ab", u"abc", true},
        {u"\uFFFF", u"\u0100", false},
    };
    for (const WideCase& c : wideCases) {
        EXPECT_EQ(CStringW(c.left).lessThan(CStringW(c.right)), c.less);
    }
}

TEST(StringTest, Equality) {
    EXPECT_TRUE(CString("abc") == CString("abc"));
    EXPECT_FALSE(CString("abc") == CString("ab"));
    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_FALSE(CString("abc") == "abcd");
    // An empty string is not equal to a null pointer.
    EXPECT_FALSE(CString("") == static_cast<const char*>(nullptr));
    EXPECT_TRUE(CStringW(u"x") == u"x");
}

TEST(StringTest, NumberTexts) {
    struct Case {
        CString text;
        const char* expected;
    };
    // Floats get six decimals, so 0.0000004 shows as 0.000000 and 1e10 writes every whole digit.
    // Appended numbers join their texts with no separator.
    const Case cases[] = {
        {CString(0), "0"},
        {CString(-42), "-42"},
        {CString(int(-2147483647 - 1)), "-2147483648"},
        {CString(2147483647), "2147483647"},
        {CString(4294967295u), "4294967295"},
        {CString(1.5f), "1.500000"},
        {CString(-0.25f), "-0.250000"},
        {CString(1e10f), "10000000000.000000"},
        {CString(0.0000004f), "0.000000"},
        {CString("n=").append(7).append(8u).append(0.5f), "n=780.500000"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.text.c_str(), c.expected);
        // Every number text is sized exactly.
        EXPECT_EQ(c.text.allocated(), c.text.used()) << c.expected;
    }
    EXPECT_EQ(wide(CStringW(-7)), u"-7");
    EXPECT_EQ(wide(CStringW(2.25f)), u"2.250000");
}

TEST(StringTest, FloatTextIgnoresTheProcessLocale) {
    const char* const commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    const char* chosen = nullptr;
    for (const char* name : commaLocales) {
        // Picks the first comma-decimal locale that is installed; the test is skipped when there
        // is none.
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed";
    const std::string localeText = std::to_string(1.5);
    const CString narrow(1.5f);
    const CStringW wideText(1.5f);
    // Set back to C before the checks, so the tests that follow run under the usual locale.
    std::setlocale(LC_ALL, "C");
    // Confirms that the locale really writes a comma, so the two checks below mean something.
    EXPECT_EQ(localeText, "1,500000") << chosen;
    EXPECT_STREQ(narrow.c_str(), "1.500000");
    EXPECT_EQ(wide(wideText), u"1.500000");
}

TEST(StringTest, ReallocateCutsAndRepairsTheTerminator) {
    CString text("abcdef");
    // Cutting to 3 keeps two characters and makes the third slot the terminator. Growing keeps the
    // text, and 0 still leaves room for an empty string.
    text.reallocate(3);
    EXPECT_EQ(text.allocated(), 3u);
    EXPECT_EQ(text.used(), 3u);
    EXPECT_STREQ(text.c_str(), "ab");
    text.reallocate(10);
    EXPECT_EQ(text.allocated(), 10u);
    EXPECT_STREQ(text.c_str(), "ab");
    text.reallocate(0);
    EXPECT_EQ(text.used(), 1u);
    EXPECT_STREQ(text.c_str(), "");
}

TEST(StringTest, SubString) {
    struct Case {
        uint32_t index;
        uint32_t count;
        const char16_t* expected;
    };
    // Counts past the end are cut to the end, and a start at or past the length gives empty text.
    const Case cases[] = {
        {2, 10, u"cdef"}, {0, 6, u"abcdef"}, {1, 2, u"bc"}, {6, 1, u""}, {9, 1, u""}, {0, 0, u""},
    };
    const CStringW text(u"abcdef");
    for (const Case& c : cases) {
        const CStringW part = text.subString(c.index, c.count);
        EXPECT_EQ(wide(part), c.expected) << c.index << "," << c.count;
        EXPECT_EQ(part.allocated(), part.used());
    }
}

TEST(StringTest, SubStringFromRunsToTheEnd) {
    const CStringW text(u"abcdef");
    const std::pair<uint32_t, const char16_t*> cases[] = {
        {0, u"abcdef"}, {2, u"cdef"}, {5, u"f"}, {6, u""}, {100, u""}};
    for (const auto& [index, expected] : cases)
        EXPECT_EQ(wide(text.subStringFrom(index)), expected) << index;
}

TEST(StringTest, Trim) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Spaces, tabs, CR and LF are trimmed from both ends, and used shrinks to the trimmed length.
    const Case cases[] = {
        {" \t a b \r\n", "a b"}, {"ab", "ab"}, {" \n\t\r ", ""}, {"", ""}, {"x ", "x"},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        text.trim();
        EXPECT_STREQ(text.c_str(), c.expected);
        EXPECT_EQ(text.used(), std::char_traits<char>::length(c.expected) + 1);
    }
}

TEST(StringTest, WideSearches) {
    const CStringW text(u"a/b\\c/d");
    EXPECT_EQ(text.findFirst(u'/'), 1);
    EXPECT_EQ(text.findFirst(u'\0'), 7);
    EXPECT_EQ(text.findFirst(u'z'), -1);
    EXPECT_EQ(text.findLastOf(u"/\\", 2), 5);
    EXPECT_EQ(text.findLastOf(u"\\", 1), 3);
    // A null set finds nothing.
    EXPECT_EQ(text.findLastOf(nullptr, 2), -1);
    EXPECT_EQ(text.findLast(u'/'), 5);
    // findLast searches backward from the given index, so from 4 it finds the '/' at 1. A start
    // past the end searches the whole text.
    EXPECT_EQ(text.findLast(u'/', 4), 1);
    EXPECT_EQ(text.findLast(u'/', 99), 5);
    EXPECT_EQ(text.findLast(u'a', 0), 0);
    EXPECT_EQ(text.find("c/d"), 4);
    EXPECT_EQ(text.find("c/x"), -1);
    // An empty needle and a needle longer than the text both answer -1.
    EXPECT_EQ(text.find(""), -1);
    EXPECT_EQ(text.find("a/b\\c/d/"), -1);
    // A non-ASCII byte widened by the constructor is not found by the same byte passed to find.
    EXPECT_EQ(CStringW("\xE9").find("\xE9"), -1);
}

TEST(StringTest, MovedFromStringStaysUsable) {
    CString source("moved text");
    CString target(std::move(source));
    EXPECT_STREQ(target.c_str(), "moved text");
    // The moved-from source is left empty, and it can still be appended to and assigned again.
    EXPECT_STREQ(source.c_str(), "");
    source.append("again");
    EXPECT_STREQ(source.c_str(), "again");
    source = std::move(target);
    EXPECT_STREQ(source.c_str(), "moved text");
}

// Strings without a buffer of their own share one zero; writing into a moved-from string must
// not reach it, or every such string would read the write.
template <typename Text>
void writeIntoMovedFromStrings() {
    Text first(u"first");
    const Text taken(std::move(first));
    // Writes through data() here and through operator[] below into two moved-from strings. The
    // moved-from third then checks that neither write reached it.
    first.data()[0] = 'x';
    Text second(u"second");
    const Text alsoTaken(std::move(second));
    second[0] = 'y';
    Text third(u"third");
    const Text lastTaken(std::move(third));
    EXPECT_EQ(third.c_str()[0], 0);
    EXPECT_TRUE(third.isEmpty());
}

TEST(StringTest, WritingIntoAMovedFromStringLeavesOthersEmpty) {
    writeIntoMovedFromStrings<CString>();
    writeIntoMovedFromStrings<CStringW>();
}
