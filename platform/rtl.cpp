// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
#include "platform/rtl.h"

#include "platform/win32.h"

#ifndef _WIN32
#include <time.h>
#endif

namespace rtl {

namespace {

// Gives 99 for a character that is no digit, which is above every base used here, so the caller's
// one test against the base rejects both "z" and an "8" in octal.
int DigitValue(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 99;
}

}  // namespace

// On failure `value` keeps what it held. Blanks are skipped only in front: "12 " fails, since the
// trailing space is read as a digit.
bool TryStrToInt(const std::string& text, std::int32_t& value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i < n) {
        // The prefix comes after the sign, so "-$10" gives -16.
        switch (text[i]) {
            case '$':
            case 'x':
            case 'X':
                base = 16;
                ++i;
                break;
            case '%':
                base = 2;
                ++i;
                break;
            case '&':
                base = 8;
                ++i;
                break;
            case '0':
                // A zero without an x stays decimal and is read as a digit below, so "012" is 12,
                // not octal.
                if (i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
                    base = 16;
                    i += 2;
                }
                break;
            default:
                break;
        }
    }
    if (i == n) {
        return false;  // nothing, a sign alone or a prefix alone
    }
    // Decimal text must name a signed 32-bit value; a prefixed one is a 32-bit pattern.
    const std::uint64_t limit = base != 10 ? 0xFFFFFFFFull
                                : negative ? 0x80000000ull
                                           : 0x7FFFFFFFull;
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = DigitValue(static_cast<unsigned char>(text[i]));
        if (digit >= int(base)) {
            return false;
        }
        magnitude = magnitude * base + unsigned(digit);
        // Testing after every digit keeps the magnitude within 32 bits before the next
        // multiplication, so the 64-bit product cannot overflow however long the text is.
        if (magnitude > limit) {
            return false;
        }
    }
    std::uint32_t bits = std::uint32_t(magnitude);
    if (negative) {
        // Negated as unsigned because "-2147483648" has the magnitude 0x80000000, which a signed
        // 32-bit value cannot hold before negation.
        bits = 0u - bits;
    }
    value = std::int32_t(bits);
    return true;
}

std::int32_t StrToInt(const std::string& text) {
    std::int32_t value = 0;
    if (!TryStrToInt(text, value)) {
        throw ConvertError(QT_TRANSLATE_NOOP("rtl", "\"%1\" is an invalid integer"),
                           {QuoteForMessage(text)});
    }
    return value;
}

std::string FillArgs(const std::string& pattern, const std::vector<std::string>& args) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The NUL stands for the end of the pattern and fails the digit test, so a final % is
        // copied as it is.
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // Only one digit is read, so "%10" is argument 1 followed by "0". A number with no
        // argument stays in the text.
        if (pattern[i] == '%' && next >= '1' && next <= '9' &&
            std::size_t(next - '1') < args.size()) {
            text += args[std::size_t(next - '1')];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

std::string QuoteForMessage(const std::string& text) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool continuation = (c & 0xC0) == 0x80;  // part of the character before
        // Only the first byte of a UTF-8 character counts, so the cut never splits one. Exactly 40
        // characters pass whole; the 41st brings the ellipsis.
        if (!continuation && characters++ == kQuotedChars) {
            return shown + "\xE2\x80\xA6";
        }
        if (c < 0x20) {
            shown += "\xE2\x90";
            // The third UTF-8 byte carries the code: a tab, 9, becomes E2 90 89, which is U+2409.
            shown += char(0x80 + c);
        } else if (c == 0x7F) {
            shown += "\xE2\x90\xA1";
        } else {
            shown += char(c);
        }
    }
    return shown;
}

// The parameter is unsigned so that UTF-8 bytes from 0x80 up don't turn negative and count as
// blanks.
bool IsTrimChar(unsigned char c) {
    return c <= 32;
}

std::string Trim(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsTrimChar(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    // Stopping at `first` makes a text of blanks alone come out empty.
    while (last > first && IsTrimChar(static_cast<unsigned char>(text[last - 1]))) {
        --last;
    }
    return text.substr(first, last - first);
}

std::uint32_t TickCount() {
#ifdef _WIN32
    return std::uint32_t(GetTickCount64());
#else
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Summed in 64 bits and only then cut to 32, so the count wraps to 0 after about 49.7 days.
    return std::uint32_t(std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u);
#endif
}

}  // namespace rtl
