// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Run-time helpers the game relies on: integer text conversion, stripping, file errors.
// Plain C++ so that the score file builds and tests without the GUI library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text_key.h"

namespace rtl {

// The catalogue's context of the run time's messages.
inline const char* const kMessageContext = "rtl";

// Puts args[0] for %1, args[1] for %2 ... into `pattern`, in one pass: a %2 inside an argument
// stays as it is.
std::string FillArgs(const std::string& pattern, const std::vector<std::string>& args);

// A run-time failure; what() is the message the error report shows, in English.
class Error : public std::runtime_error {
public:
    // A message of the catalogue: `key` is its English text (QT_TRANSLATE_NOOP in
    // kMessageContext) with %1, %2 ... for `args`; a string literal, since only the pointer is
    // kept.
    explicit Error(const char* key, std::vector<std::string> args = {})
        : std::runtime_error(FillArgs(key, args)), key_(key), args_(std::move(args)) {}
    // A message the system worded itself, in its own language (strerror, FormatMessage).
    explicit Error(const std::string& message) : std::runtime_error(message) {}

    // The catalogue's key, or null for the system's own words.
    const char* key() const noexcept { return key_; }
    const std::vector<std::string>& args() const noexcept { return args_; }

private:
    const char* key_ = nullptr;
    std::vector<std::string> args_;
};

// Text that is not an integer where one is needed: "\"<text>\" is an invalid integer", the text
// as QuoteForMessage shows it.
class ConvertError : public Error {
public:
    using Error::Error;
};

// A file that cannot be opened, read or written ("File not found", "Access denied",
// "Disk Full", or the system's own message).
class InOutError : public Error {
public:
    using Error::Error;
};

// Signed 32-bit integer from text. Accepts blanks or tabs before the number, a sign, and the
// prefixes "$", "x", "X", "0x", "0X" (hexadecimal), "%" (binary) and "&" (octal). Decimal values
// outside the signed 32-bit range are errors; prefixed values may use all 32 bits (so "$FFFFFFFF"
// is -1). Throws ConvertError with the text as given.
std::int32_t StrToInt(const std::string& text);
bool TryStrToInt(const std::string& text, std::int32_t& value);

std::string IntToStr(std::int64_t value);

// Text from a file as a message quotes it: control characters shown as their pictures (U+2400
// and on; a NUL would otherwise end the message), and cut after kQuotedChars characters with an
// ellipsis, so that a huge field still makes a short, readable message.
constexpr std::size_t kQuotedChars = 40;
std::string QuoteForMessage(const std::string& text);

// Removes every character of code 0 to 32 from both ends.
std::string Trim(const std::string& text);
bool IsTrimChar(unsigned char c);

// Milliseconds since the system started (wraps like the platform's 32-bit tick count).
std::uint32_t TickCount();

}  // namespace rtl
