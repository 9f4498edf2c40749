// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
//
// The order that makes a save survive a power cut: the scratch file's data reach the disk before
// the rename, and the rename reaches it with its folder. A killed process cannot show a missing
// flush (the data survive in the system's cache), so the calls themselves are recorded: this
// program is linked with the system calls wrapped (see CMakeLists.txt), and the wrappers note
// each call before making it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "highscores/store.h"
#include "platform/rtl.h"
#include "platform/textfile.h"
#include "platform/win32.h"
#include "support/replace_text_file.h"
#include "temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// One recorded call: what it was, the file it was about (by identity, which a rename keeps), and
// for a rename its two names.
struct Call {
    std::string what;
    std::string file;
    std::string from;
    std::string to;
    bool operator==(const Call& other) const {
        return what == other.what && file == other.file && from == other.from && to == other.to;
    }
};

std::ostream& operator<<(std::ostream& out, const Call& call) {
    return out << call.what << "(" << call.file << call.from << (call.to.empty() ? "" : " -> ")
               << call.to << ")";
}

std::vector<Call> g_calls;
bool g_recording = false;
std::size_t g_failing = std::size_t(-1);  // the recorded call made to fail, as a dying disk would

// Whether the call just recorded is the one to fail.
bool Failing() {
    return g_recording && g_calls.size() == g_failing + 1;
}

#ifdef _WIN32
std::string Identity(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) {
        return "?";
    }
    return std::to_string(info.dwVolumeSerialNumber) + ":" +
           std::to_string((std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

std::string Identity(const fs::path& path) {
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const std::string identity = Identity(file);
    CloseHandle(file);
    return identity;
}

std::string Narrow(const wchar_t* wide) {
    return fs::path(wide).u8string();
}
#else
std::string Identity(const struct stat& info) {
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

std::string Identity(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return Identity(info);
}
#endif

}  // namespace

#ifdef _WIN32
// Calls into the system go through the import table, so its entries are what is wrapped.
extern "C" {
extern decltype(&FlushFileBuffers) __real___imp_FlushFileBuffers;
extern decltype(&MoveFileExW) __real___imp_MoveFileExW;

BOOL WINAPI RecordFlush(HANDLE file) {
    if (g_recording) {
        g_calls.push_back({"flush", Identity(file), "", ""});
    }
    if (Failing()) {
        SetLastError(ERROR_IO_DEVICE);
        return FALSE;
    }
    return __real___imp_FlushFileBuffers(file);
}

BOOL WINAPI RecordMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (g_recording) {
        const bool durable =
            (flags & MOVEFILE_WRITE_THROUGH) != 0 && (flags & MOVEFILE_REPLACE_EXISTING) != 0;
        g_calls.push_back(
            {durable ? "move, written through" : "move", "", Narrow(from), Narrow(to)});
    }
    if (Failing()) {
        SetLastError(ERROR_IO_DEVICE);
        return FALSE;
    }
    return __real___imp_MoveFileExW(from, to, flags);
}

decltype(&FlushFileBuffers) __wrap___imp_FlushFileBuffers = RecordFlush;
decltype(&MoveFileExW) __wrap___imp_MoveFileExW = RecordMove;
}
#else
extern "C" {
int __real_fsync(int fd);
int __real_renameat(int fromDir, const char* from, int toDir, const char* to);

int __wrap_fsync(int fd) {
    if (g_recording) {
        struct stat info {};
        ::fstat(fd, &info);
        g_calls.push_back(
            {S_ISDIR(info.st_mode) ? "sync folder" : "sync file", Identity(info), "", ""});
    }
    if (Failing()) {
        errno = EIO;
        return -1;
    }
    return __real_fsync(fd);
}

// A rename names each file by its folder's identity and its name in that folder.
std::string InFolder(int dir, const char* name) {
    struct stat info {};
    ::fstat(dir, &info);
    return Identity(info) + "/" + name;
}

int __wrap_renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (g_recording) {
        g_calls.push_back({"rename", "", InFolder(fromDir, from), InFolder(toDir, to)});
    }
    if (Failing()) {
        errno = EIO;
        return -1;
    }
    return __real_renameat(fromDir, from, toDir, to);
}
}
#endif

namespace {

// The calls `action` makes, and nothing before or after it.
template <class Action>
std::vector<Call> Recorded(Action action) {
    g_calls.clear();
    g_recording = true;
    action();
    g_recording = false;
    return g_calls;
}

// What a replace of `table` must do, `scratch` being the scratch file beside it.
std::vector<Call> Expected(const fs::path& table, const fs::path& scratch) {
#ifdef _WIN32
    return {{"flush", Identity(table), "", ""},
            {"move, written through", "", Utf8(scratch), Utf8(table)}};
#else
    const auto inFolder = [](const fs::path& path) {
        return Identity(path.parent_path()) + "/" + path.filename().string();
    };
    return {{"sync file", Identity(table), "", ""},
            {"rename", "", inFolder(scratch), inFolder(table)},
            {"sync folder", Identity(table.parent_path()), "", ""}};
#endif
}

TEST(SyncOrder, ScratchFileFlushedThenRenamedThenItsFolderFlushed) {
    TempDir dir;
    const fs::path file = dir / "hi.txt";
    const fs::path tmp = dir / "hi.tmp";
    const std::string table = "last,Ann\r\nAnn,30\r\n";
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"replace", [&] { rtl::ReplaceTextFile(Utf8(file), Utf8(tmp), {"last,Bob"}); }},
        {"save", [&] { hs::SaveHighscoreFile(Utf8(file), Utf8(tmp), "Bob", 5); }},
        {"store",
         [&] {
             hs::StoreTableFile(Utf8(file), Utf8(tmp), std::vector<hs::Row>(hs::kMaxPlayers), {},
                                "Bob");
         }},
    };
    for (const auto& [label, operation] : operations) {
        SCOPED_TRACE(label);
        WriteBytes(file, table);
        const std::vector<Call> calls = Recorded(operation);
        EXPECT_EQ(calls, Expected(file, tmp));
    }
}

TEST(SyncOrder, ASaveWhoseFlushOrRenameFailsIsNoSave) {
    // Each step failing in turn: the save reports the failure, the score is not taken as
    // saved, and no scratch file is left. A failure before the rename leaves the old table.
    TempDir dir;
    const fs::path file = dir / "hi.txt";
    const fs::path tmp = dir / "hi.tmp";
    const std::string table = "last,Ann\r\nAnn,30\r\n";
    WriteBytes(file, table);
    const std::size_t steps = Expected(file, tmp).size();
    for (std::size_t step = 0; step < steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        WriteBytes(file, table);
        g_failing = step;
        const std::vector<Call> calls = Recorded([&] {
            EXPECT_THROW(hs::SaveHighscoreFile(Utf8(file), Utf8(tmp), "Bob", 5), rtl::InOutError);
        });
        g_failing = std::size_t(-1);
        EXPECT_EQ(calls.size(), step + 1);  // nothing more is tried after the failure
        // The table is new only when the failure came after a rename that worked.
        const bool renamed =
            !calls.empty() && std::any_of(calls.begin(), calls.end() - 1, [](const Call& call) {
                return call.what.compare(0, 4, "move") == 0 || call.what == "rename";
            });
        EXPECT_EQ(ReadBytes(file) == table, !renamed);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"hi.txt"});
    }
}

#ifndef _WIN32
TEST(SyncOrder, ThroughALinkTheFileItPointsToAndItsFolder) {
    TempDir dir;
    fs::create_directory(dir / "synced");
    const fs::path target = dir / "synced" / "table.txt";
    WriteBytes(target, "last,Ann\r\n");
    fs::create_symlink("synced/table.txt", dir / "hi.txt");
    const std::vector<Call> calls = Recorded(
        [&] { rtl::ReplaceTextFile(Utf8(dir / "hi.txt"), Utf8(dir / "hi.tmp"), {"last,Bob"}); });
    const fs::path real = fs::canonical(target);
    EXPECT_EQ(calls, Expected(real, real.parent_path() / "hi.tmp"));
}
#endif

}  // namespace
