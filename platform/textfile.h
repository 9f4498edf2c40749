// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Text files read and written whole, as bytes, with the run time's error messages.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rtl {

// The largest file ReadTextLines takes: two thousand times the largest table the game writes,
// so a runaway or hostile file costs bounded time and memory.
constexpr std::size_t kMaxTextFileBytes = std::size_t(1) << 20;

// The run time's message for a system error code (errno, or a Windows error code on Windows).
std::string FileErrorMessage(int code);

// Lines of a text file; a line ends with LF or CR LF, the last one may lack its end; a UTF-8
// byte order mark at the start is skipped. Only a regular file is read (a link is followed), and
// it is opened without blocking: a FIFO, a device or a socket is "Access denied", a file larger
// than kMaxTextFileBytes "File too large". Throws InOutError ("File not found" when it does not
// exist).
std::vector<std::string> ReadTextLines(const std::string& path);

// Writes `lines`, each ended by CR LF, to `tmpPath`, flushes it to disk and renames it over
// `path` in one step, so `path` holds either its old or its new content, never a part.
// The scratch file is always created new: a stale one of the user's own (a file or a link left
// by a crash) is removed first, never written through; a directory, or anything another user
// put there, makes the write fail with "Access denied". When `path` is a symbolic link, the file
// it points to is replaced, through a scratch file of the same name beside it, and the link
// stays; a dangling link is "File not found". The replaced file keeps its mode and, where the
// system allows, its owner and group.
// On failure `path` is untouched, the scratch file is removed and InOutError is thrown.
void ReplaceTextFile(const std::string& path, const std::string& tmpPath,
                     const std::vector<std::string>& lines);

}  // namespace rtl
