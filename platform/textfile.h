// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Text files read and written whole, as bytes, with the run time's error messages.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/text_key.h"

namespace rtl {

// The largest file ReadTextLines takes: sixteen times the largest table the game writes, and
// small enough that the dialog's plain sort and merge, which grow with the square of the lines,
// load and store a table of any shape this large well within 100 ms (bench/run.sh table).
constexpr std::size_t kMaxTextFileBytes = std::size_t(8) << 10;

// The run time's messages for the file errors the game words itself, as catalogue keys in the
// context rtl::kMessageContext.
inline const char* const kFileNotFound = QT_TRANSLATE_NOOP("rtl", "File not found");
inline const char* const kAccessDenied = QT_TRANSLATE_NOOP("rtl", "Access denied");
inline const char* const kDiskFull = QT_TRANSLATE_NOOP("rtl", "Disk Full");
inline const char* const kFileTooLarge = QT_TRANSLATE_NOOP("rtl", "File too large");
inline const char* const kFileInUse = QT_TRANSLATE_NOOP("rtl", "File in use");

// The key of the run time's message for a system error code (errno, or a Windows error code on
// Windows), or null where the system's own words stand.
const char* FileErrorKey(int code);
// The message in English, or the system's own words.
std::string FileErrorMessage(int code);

// Lines of a text file; a line ends with LF, CR LF or a lone CR, the last one may lack its end;
// a UTF-8 byte order mark at the start is skipped, and a file that begins with a UTF-16 one is
// decoded to UTF-8. Only a regular file is read (a link is followed), and it is opened without blocking:
// a FIFO, a device or a socket is "Access denied", a file larger than kMaxTextFileBytes "File too
// large", and one whose text holds a NUL (UTF-16 without its mark, or no text) "Not a text
// file". Throws InOutError ("File not found" when it does not exist).
std::vector<std::string> ReadTextLines(const std::string& path);

// How long a save waits for another one (of this or another process) to finish before it gives
// up with "File in use", writing nothing: a hung game must not hang every other one.
constexpr int kLockWaitMilliseconds = 5000;

// What a read-modify-write makes of the file's lines.
using LinesChange = std::function<std::vector<std::string>(const std::vector<std::string>&)>;

// Replaces the file at `path` with the lines `change` makes of its current lines, each ended by
// CR LF, as one step that every other such step waits for, in this process or another: the
// folder that holds the file is locked from the read to the rename, so two games that save into
// one folder each keep the other's scores. The new table goes to `tmpPath`, is flushed to disk
// and renamed over `path` in one step, so `path` holds either its old or its new content, never
// a part. The file must exist ("File not found").
//
// Every step works on handles: the folder is opened once and everything after is done relative
// to it, so swapping a folder or a link on the way between two steps redirects nothing. When
// `path` is a symbolic link, the file it points to is replaced, through a scratch file of the
// same name beside it, and the link stays; each link on the way, folders' included, is followed
// by hand, one by one, and must belong to the saving user or to root, or the save is "Access
// denied"; a dangling link is "File not found".
//
// The scratch file is always created new: whatever stands at its name while the lock is held
// was left by a crash, whoever made it, and is removed (a link itself, never what it points to)
// where the folder allows it; a directory there, or a file the folder does not let the saver
// remove, makes the write fail with "Access denied". The replaced file keeps its mode and, where
// the system allows, its owner and group.
// A file the reader refuses is never rewritten, and a table it would refuse never written.
// On failure `path` is untouched, the scratch file is removed and InOutError is thrown; an
// exception from `change` leaves everything as it was.
void UpdateTextFile(const std::string& path, const std::string& tmpPath, const LinesChange& change);

}  // namespace rtl
