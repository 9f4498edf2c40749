// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The text files' lines, byte order marks and messages, the same on every system; the handles
// and the steps of a save are in the system's half (see textfile_impl.h).
#include "platform/textfile.h"

#include <cstdint>

#include "platform/rtl.h"
#include "platform/textfile_impl.h"

#ifdef _WIN32
#include "platform/win32.h"
#else
#include <cerrno>
#include <cstring>
#endif

namespace rtl {

namespace {

// Some editors on Windows begin a UTF-8 file with one; reading skips it at the start.
const char* const kByteOrderMark = "\xEF\xBB\xBF";

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string bytes;
    // A first line that begins with a mark's bytes (a name, or what stripping left of a line)
    // would lose them to the reader, or turn the file into UTF-16 for it: a UTF-8 mark in front
    // keeps the line whole.
    if (!lines.empty() && (lines.front().compare(0, 3, kByteOrderMark) == 0 ||
                           lines.front().compare(0, 2, "\xFF\xFE") == 0 ||
                           lines.front().compare(0, 2, "\xFE\xFF") == 0)) {
        bytes = kByteOrderMark;
    }
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// UTF-16 after its mark, as Notepad saves "Unicode" files, made UTF-8. A half of a pair or an
// odd last byte becomes U+FFFD, so no other character of a name is lost.
std::string FromUtf16(const std::string& bytes, bool bigEndian) {
    const auto unit = [&](std::size_t at) {
        const auto hi = std::uint8_t(bytes[at + (bigEndian ? 0 : 1)]);
        const auto lo = std::uint8_t(bytes[at + (bigEndian ? 1 : 0)]);
        return char32_t(hi << 8 | lo);
    };
    const char32_t kReplacement = 0xFFFD;
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 2;
    for (; at + 1 < bytes.size(); at += 2) {
        const char32_t code = unit(at);
        if (code >= 0xD800 && code < 0xDC00 && at + 3 < bytes.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(text, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        AppendUtf8(text, code >= 0xD800 && code < 0xE000 ? kReplacement : code);
    }
    if (at < bytes.size()) {
        AppendUtf8(text, kReplacement);
    }
    return text;
}

// A NUL is no character of a text: a file that holds one is UTF-16 without its mark, or no text
// at all, and is neither read nor rewritten.
[[noreturn]] void FailNotText() {
    throw InOutError(QT_TRANSLATE_NOOP("rtl", "Not a text file"));
}

}  // namespace

namespace detail {

[[noreturn]] void Fail(int code) {
    if (const char* key = FileErrorKey(code)) {
        throw InOutError(key);
    }
    throw InOutError(FileErrorMessage(code));
}

std::vector<std::string> SplitLines(const std::string& bytes) {
    // A lone CR ends a line too, as editors of old Macs and some Windows tools save them: read as
    // one line, such a table would lose every player but the first to the next save.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// The file's text as the game's own bytes: a UTF-8 mark skipped, UTF-16 with its mark made
// UTF-8, which a save then writes back.
void DecodeText(std::string& bytes) {
    if (bytes.compare(0, 3, kByteOrderMark) == 0) {
        bytes.erase(0, 3);
    } else if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) {
        bytes = FromUtf16(bytes, bytes[0] == '\xFE');
    }
    if (bytes.find('\0') != std::string::npos) {
        FailNotText();
    }
}

// The bytes a save writes. A table the reader would refuse is never written: CR LF makes a file
// grow, so a table read near the limit may not fit once saved, and a name may hold a NUL.
std::string BytesToWrite(const std::vector<std::string>& lines) {
    std::string bytes = JoinLines(lines);
    if (bytes.size() > kMaxTextFileBytes) {
        Fail(kTooLarge);
    }
    if (bytes.find('\0') != std::string::npos) {
        FailNotText();
    }
    return bytes;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? path.substr(0, 1)
                                      : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace detail

// The run time's own messages, for the translators as much as for the player.
const char* FileErrorKey(int code) {
#ifdef _WIN32
    switch (DWORD(code)) {
        case ERROR_FILE_NOT_FOUND:
            return kFileNotFound;
        case ERROR_PATH_NOT_FOUND:
            return QT_TRANSLATE_NOOP("rtl", "Path not found");
        case ERROR_ACCESS_DENIED:
            return kAccessDenied;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return kDiskFull;
        case ERROR_FILE_TOO_LARGE:
            return kFileTooLarge;
        case ERROR_LOCK_VIOLATION:
            return kFileInUse;
        default:
            return nullptr;
    }
#else
    switch (code) {
        case ENOENT:
            return kFileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return kAccessDenied;
        case ENOSPC:
        case EDQUOT:
            return kDiskFull;
        case EFBIG:
            return kFileTooLarge;
        case EWOULDBLOCK:
            return kFileInUse;
        default:
            return nullptr;
    }
#endif
}

std::string FileErrorMessage(int code) {
    if (const char* key = FileErrorKey(code)) {
        return key;
    }
#ifdef _WIN32
    // The system's words, in the user's language, as UTF-8 as every message is: the ANSI code
    // page would garble a German or French message's accents.
    wchar_t* buffer = nullptr;
    const DWORD size = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string message;
    if (size != 0 && buffer != nullptr) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, buffer, int(size), nullptr, 0, nullptr,
                                              nullptr);
        if (bytes > 0) {
            message.resize(std::size_t(bytes));
            WideCharToMultiByte(CP_UTF8, 0, buffer, int(size), message.data(), bytes, nullptr,
                                nullptr);
        }
    }
    LocalFree(buffer);
    message = Trim(message);
    if (message.empty()) {
        message = "System error " + IntToStr(code);
    }
    return message;
#else
    return std::strerror(code);
#endif
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    std::string bytes = detail::ReadFileBytes(path);
    detail::DecodeText(bytes);
    return detail::SplitLines(bytes);
}

void UpdateTextFile(const std::string& path, const std::string& tmpPath,
                    const LinesChange& change) {
    detail::Update(path, tmpPath, &change, nullptr);
}

}  // namespace rtl
