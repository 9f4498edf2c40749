// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Integer text conversion, stripping and the tick count.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

#include "platform/rtl.h"

namespace {

using namespace std::string_literals;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct Accepted {
    std::string text;
    std::int32_t value;
};

TEST(StrToInt, AcceptsEveryForm) {
    // Blanks and tabs may stand in front, then a sign, then a prefix: $, x or 0x for base 16, %
    // for base 2, & for base 8. So &17 is 8 + 7 = 15. Prefixed digits may fill all 32 bits and are
    // read as a signed pattern, which makes $FFFFFFFF -1. A minus then negates the pattern:
    // -$FFFFFFFF is 1, and -$80000000 wraps back to kMin.
    const Accepted cases[] = {
        {"0", 0},
        {"12", 12},
        {"+12", 12},
        {"-12", -12},
        {"-0", 0},
        {"007", 7},
        {" 12", 12},
        {"\t12", 12},
        {" \t -7", -7},
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"+2147483647", kMax},
        {"000000000000000000002147483647", kMax},
        {"$FF", 255},
        {"$ff", 255},
        {"xFF", 255},
        {"XfF", 255},
        {"0x1A", 26},
        {"0X1a", 26},
        {"$0", 0},
        {"-$10", -16},
        {"+$10", 16},
        {" $10", 16},
        {"\t-0x10", -16},
        {"$7FFFFFFF", kMax},
        {"$80000000", kMin},
        {"$FFFFFFFF", -1},
        {"0xffffffff", -1},
        {"$000000000FFFFFFFF", -1},
        {"-$80000000", kMin},
        {"-$FFFFFFFF", 1},  // the negated 32-bit pattern
        {"%101", 5},
        {"-%101", -5},
        {"%11111111111111111111111111111111", -1},
        {"&17", 15},
        {"&37777777777", -1},
        {"&20000000000", kMin},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE("text: " + c.text);
        EXPECT_EQ(rtl::StrToInt(c.text), c.value);
        // No case has the value 12345, so a call that returned true without writing its result
        // would fail the next check.
        std::int32_t value = 12345;
        EXPECT_TRUE(rtl::TryStrToInt(c.text, value));
        EXPECT_EQ(value, c.value);
    }
}

TEST(StrToInt, RefusesWhatIsNoInteger) {
    // Blanks are refused behind the number and between sign and digits, though allowed in front.
    // Size goes by value, not by the count of digits: &40000000000 is 2 to the 32nd, one more than
    // the pattern can hold. The s suffix keeps the NUL inside the string, and "\0" stands apart
    // from "12" because \012 would be read as a single line feed.
    const std::string cases[] = {
        "",
        " ",
        "\t",
        "-",
        "+",
        "$",
        "x",
        "X",
        "0x",
        "0X",
        "%",
        "&",
        "-$",
        "+0x",
        "12a",
        "12 ",
        "12\t",
        "1 2",
        "- 1",
        "--1",
        "+-1",
        "$-1",
        "$G",
        "1.5",
        "1e3",
        "1,000",
        "0b101",
        "%2",
        "&8",
        "$$1",
        "0xx1",
        "00x1",
        "x0x1",
        "12\0"s,
        "\0"
        "12"s,
        "\n12",
        "\r12",
        "\xef\xbc\x91\xef\xbc\x92",  // full-width digits
        "\xd9\xa3",                  // an Arabic-Indic digit
        // Beyond 32 bits
        "2147483648",
        "-2147483649",
        "4294967295",
        "4294967296",
        "9223372036854775807",
        "-9223372036854775808",
        "18446744073709551616",
        "99999999999999999999999999",
        "$100000000",
        "-$100000000",
        "$FFFFFFFFFFFFFFFF",
        "%111111111111111111111111111111111",
        "&40000000000",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE("text: " + text);
        EXPECT_THROW(rtl::StrToInt(text), rtl::ConvertError);
        std::int32_t value = 0;
        EXPECT_FALSE(rtl::TryStrToInt(text, value));
    }
}

TEST(StrToInt, MessageQuotesTheTextAsGiven) {
    // The message carries the text before any stripping, so the blanks around x stay, and a byte
    // that is not UTF-8 passes through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"12a", "\"12a\" is an invalid integer"},
        {"", "\"\" is an invalid integer"},
        {"  x ", "\"  x \" is an invalid integer"},
        {"2147483648", "\"2147483648\" is an invalid integer"},
        {"J\xf6rg", "\"J\xf6rg\" is an invalid integer"},
    };
    for (const auto& [text, message] : cases) {
        try {
            rtl::StrToInt(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const rtl::Error& error) {
            // Caught as the base class, so this shows that a handler for rtl::Error is enough,
            // while the cast confirms the exact kind.
            EXPECT_EQ(error.what(), message);
            EXPECT_NE(dynamic_cast<const rtl::ConvertError*>(&error), nullptr);
        }
    }
}

TEST(StrToInt, MessageShowsControlCharactersAndCutsALongText) {
    const std::string forty(40, '7');
    const std::string ellipsis = "\xe2\x80\xa6";
    // A control character becomes three bytes, the last being 0x80 plus its code: a tab, 9, ends
    // in \x89. DEL has its own, \xa1. Forty characters fit; the 41st is replaced by the ellipsis.
    // The 39 letters with two more characters of two bytes each keep the first of those whole. The
    // literals are split where a digit follows, since a hex escape would swallow it.
    const std::pair<std::string, std::string> cases[] = {
        {"3\0 0"s, "3\xe2\x90\x80 0"},  // a NUL no longer ends the message
        {"1\t2\r3\x1f",
         "1\xe2\x90\x89"
         "2\xe2\x90\x8d"
         "3\xe2\x90\x9f"},
        {"1\x7f", "1\xe2\x90\xa1"},
        {forty, forty},
        {forty + "8", forty + ellipsis},
        {std::string(1 << 20, 'x'), std::string(40, 'x') + ellipsis},
        // Characters, not bytes, are counted, and none is cut in two.
        {std::string(39, 'a') + "\xc3\xb6\xc3\xb6", std::string(39, 'a') + "\xc3\xb6" + ellipsis},
        {std::string(41, '\0'),
         [] {
             std::string nul;
             // Forty NULs give 120 bytes here, yet none is cut: the limit counts the characters of
             // the text, not the bytes written for them.
             for (int i = 0; i < 40; ++i) {
                 nul += "\xe2\x90\x80";
             }
             return nul + "\xe2\x80\xa6";
         }()},
    };
    for (const auto& [text, quoted] : cases) {
        // Only the size is traced, as one of the texts is a megabyte long.
        SCOPED_TRACE("text of " + std::to_string(text.size()) + " bytes");
        EXPECT_EQ(rtl::QuoteForMessage(text), quoted);
        try {
            // Each text in the table must also be one that StrToInt refuses; the forty 7s qualify
            // because they are far beyond 32 bits.
            rtl::StrToInt(text);
            ADD_FAILURE() << "no error";
        } catch (const rtl::ConvertError& error) {
            EXPECT_EQ(error.what(), "\"" + quoted + "\" is an invalid integer");
        }
    }
}

TEST(IntToStr, PlainDecimal) {
    EXPECT_EQ(rtl::IntToStr(0), "0");
    EXPECT_EQ(rtl::IntToStr(-5), "-5");
    // The magnitude of kMin does not fit in 32 bits, so negating it there before writing the
    // digits would overflow. The 64-bit minimum below has the same trap one size up.
    EXPECT_EQ(rtl::IntToStr(kMin), "-2147483648");
    EXPECT_EQ(rtl::IntToStr(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(rtl::IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(Trim, StripsCodesUpTo32AtBothEnds) {
    // Only the ends are stripped; blanks inside stay. The bytes above 127 matter because in a
    // signed char 0xA0 is -96, which a plain comparison with 32 would take for a blank. "\xa0" is
    // split from "a" because a is itself a hex digit.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"   ", ""},
        {"a", "a"},
        {"  Bob,12  ", "Bob,12"},
        {"\t\r\nBob, 12\r", "Bob, 12"},
        {"\0Bob\0"s, "Bob"},
        {"\x01\x1f a b \x1f\x01", "a b"},
        {"a\x7f", "a\x7f"},  // DEL is above 32
        {"\xa0"
         "a\xa0",
         "\xa0"
         "a\xa0"},  // bytes above 127 are never stripped
        {"\xff", "\xff"},
        {"\x80 \x80", "\x80 \x80"},
    };
    for (const auto& [text, stripped] : cases) {
        SCOPED_TRACE("text: " + text);
        EXPECT_EQ(rtl::Trim(text), stripped);
    }
    EXPECT_TRUE(rtl::IsTrimChar(0));
    EXPECT_TRUE(rtl::IsTrimChar(32));
    EXPECT_FALSE(rtl::IsTrimChar(33));
    EXPECT_FALSE(rtl::IsTrimChar(0xA0));
}

TEST(TickCount, CountsMilliseconds) {
    // Each tick count is read between two readings of the system's steady clock, so it is known
    // to the millisecond however loaded the machine; the readings span more than a second, so the
    // seconds are counted as well as their fractions.
    using Clock = std::chrono::steady_clock;
#ifdef _WIN32
    const std::int64_t slack = 40;  // GetTickCount64 moves in steps of 10 to 16 ms
#else
    const std::int64_t slack = 2;  // each end cut to whole milliseconds
#endif
    const auto ms = [](Clock::duration d) {
        return std::int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    };
    // The true moment of the first count lies between these two readings, just as each later count
    // lies between before and after.
    const Clock::time_point firstBefore = Clock::now();
    const std::uint32_t first = rtl::TickCount();
    const Clock::time_point firstAfter = Clock::now();
    // Six sleeps of at least 230 ms reach 1380 ms. Each sample is measured from the first count,
    // so rounding does not add up from one to the next.
    for (int sample = 1; sample <= 6; ++sample) {
        std::this_thread::sleep_for(std::chrono::milliseconds(230));
        const Clock::time_point before = Clock::now();
        const std::uint32_t now = rtl::TickCount();
        const Clock::time_point after = Clock::now();
        // From 4294967290 to 10 the 32-bit difference is 16, as it should be; widening the counts
        // before subtracting would give a large negative number.
        const std::int64_t elapsed = std::uint32_t(now - first);  // unsigned: right across a wrap
        SCOPED_TRACE("after " + std::to_string(ms(before - firstAfter)) + " ms");
        // The least time that can have passed runs from the end of the first bracket to the start
        // of this one, the most from the start of the first to the end of this one. A slow machine
        // widens the bracket instead of failing the test.
        EXPECT_GE(elapsed, ms(before - firstAfter) - slack);
        EXPECT_LE(elapsed, ms(after - firstBefore) + slack);
    }
}

}  // namespace
