// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// What the text files (platform/textfile.cpp) share with their system halves, platform/posix/
// and platform/windows/, of which CMake builds the one for the target: the lines, the byte order
// marks and the checks of a table are written once, the handles and the steps of a save once
// for each system. Not for the rest of the program.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/textfile.h"

namespace rtl::detail {

// Where a path divides into folders, and the system's code for "File too large": the system
// half's own.
extern const char* const kSeparators;
extern const int kTooLarge;

// Throws InOutError with the run time's message for a system error code.
[[noreturn]] void Fail(int code);

// The lines of the game's text; see ReadTextLines.
std::vector<std::string> SplitLines(const std::string& bytes);

// The file's bytes as the game's text: a UTF-8 mark skipped, UTF-16 with its mark made UTF-8;
// a text that holds a NUL is "Not a text file".
void DecodeText(std::string& bytes);

// The bytes a save writes for `lines`; a table the reader would refuse is refused here.
std::string BytesToWrite(const std::vector<std::string>& lines);

// The folder part of a path ("." for a bare name) and the name part.
std::string DirectoryOf(const std::string& path);
std::string NameOf(const std::string& path);

// Appends what `read` delivers until it reports the end, refusing more than the limit: the size
// seen at opening may grow while the file is read.
template <class ReadChunk>
void ReadBounded(std::string& bytes, ReadChunk read) {
    char buffer[65536];
    for (;;) {
        const std::size_t got = read(buffer, sizeof buffer);
        if (got == 0) {
            return;
        }
        if (bytes.size() + got > kMaxTextFileBytes) {
            Fail(kTooLarge);
        }
        bytes.append(buffer, got);
    }
}

// The system half:

// The bytes of the regular file at `path`, at most kMaxTextFileBytes of them; see ReadTextLines.
std::string ReadFileBytes(const std::string& path);

// One save, as UpdateTextFile describes it: the lines `change` makes of the file's, or, with no
// `change`, `lines` written without a read, a missing file created.
void Update(const std::string& path, const std::string& tmpPath, const LinesChange* change,
            const std::vector<std::string>* lines);

}  // namespace rtl::detail
