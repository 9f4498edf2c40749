// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Kills a saver of hi.txt at random moments, again and again, and checks after every kill that
// the file holds a whole table: the one before the save that was cut short, or the one after it.
// Usage: crash_safety SAVER [KILLS [SEED]]
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "highscores/store.h"
#include "save_plan.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Shows a table on one line, its line ends visible.
std::string Visible(const std::string& bytes) {
    std::string out;
    for (char ch : bytes.substr(0, 160)) {
        out += ch == '\r'   ? std::string("\\r")
               : ch == '\n' ? std::string("\\n")
                            : std::string(1, ch);
    }
    return bytes.size() > 160 ? out + "..." : out;
}

// Identity of a file's current content: a saver that touched it changed one of these.
struct Stamp {
    bool exists = false;
    ino_t inode = 0;
    long long mtime = 0;
    off_t size = 0;
    bool operator==(const Stamp& o) const {
        return exists == o.exists && inode == o.inode && mtime == o.mtime && size == o.size;
    }
};

Stamp StampOf(const fs::path& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return {};
    }
    return {true, st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec, st.st_size};
}

struct Dir {
    fs::path path;
    Dir() {
        std::string pattern = (fs::temp_directory_path() / "keldro-crash-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path = pattern;
    }
    ~Dir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: crash_safety SAVER [KILLS [SEED]]\n");
        return 2;
    }
    const std::string saver = fs::absolute(argv[1]).string();
    const int kills = argc > 2 ? std::atoi(argv[2]) : 250;
    const unsigned seed =
        argc > 3 ? unsigned(std::strtoul(argv[3], nullptr, 10)) : std::random_device{}();
    std::printf("seed %u\n", seed);
    std::fflush(stdout);
    std::mt19937 random(seed);

    Dir root;
    const fs::path work = root.path / "work";
    const fs::path reference = root.path / "reference";
    fs::create_directory(work);
    fs::create_directory(reference);
    Tables tables(reference);
    tables.at(20);  // a first measure of how long a save takes

    const fs::path progressPath = root.path / "progress";
    Progress* progress = MapProgress(progressPath);
    if (progress == nullptr) {
        return 1;
    }

    WriteBytes(work / "hi.txt", tables.at(0));
    std::size_t state = 0;  // the table hi.txt holds
    int killed = 0, torn = 0, duringSave = 0;
    std::uint64_t saves = 0;
    const auto began = Clock::now();

    for (int round = 0; round < kills; ++round) {
        progress->running.store(0);
        progress->done.store(0);
        const Stamp tmpBefore = StampOf(work / "hi.tmp");
        const pid_t pid = StartSaver(saver, work, progressPath, state, false);
        if (pid < 0) {
            std::perror("fork");
            return 1;
        }

        // Kill somewhere within the first few saves, once the saver has begun.
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        int status = 0;
        bool exited = false;
        while (progress->running.load() == 0) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            if (Clock::now() > deadline) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        if (!exited) {
            const auto span = 4 * tables.meanSave().count() + 200;
            std::this_thread::sleep_for(std::chrono::microseconds(
                std::uniform_int_distribution<long>(0, long(span))(random)));
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            std::fprintf(stderr, "the saver ended by itself (status %d) in round %d\n", status,
                         round);
            return 1;
        }
        ++killed;

        const std::uint64_t done = progress->done.load();
        saves += done;
        const std::size_t before = state + done;
        // A scratch file written in this round and not yet renamed: the kill cut a save short.
        const Stamp tmpAfter = StampOf(work / "hi.tmp");
        if (tmpAfter.exists && !(tmpAfter == tmpBefore)) {
            ++duringSave;
        }
        const std::string found = ReadBytes(work / "hi.txt");
        if (found == tables.at(before)) {
            state = before;
        } else if (found == tables.at(before + 1)) {
            state = before + 1;
        } else {
            ++torn;
            std::fprintf(
                stderr, "torn file after kill %d (%zu bytes): %s\n  expected: %s\n  or: %s\n",
                killed, found.size(), Visible(found).c_str(), Visible(tables.at(before)).c_str(),
                Visible(tables.at(before + 1)).c_str());
            state = before;
            WriteBytes(work / "hi.txt", tables.at(state));
        }
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf(
        "kills: %d, torn files: %d, kills during a save: %d, saves finished: %llu, "
        "%.1f s\n",
        killed, torn, duringSave, static_cast<unsigned long long>(saves), seconds);
    std::fflush(stdout);
    if (duringSave == 0) {
        std::fprintf(stderr, "no kill landed inside a save; the test proved nothing\n");
        return 1;
    }
    return torn == 0 ? 0 : 1;
}
