// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Cuts the power under a saver of hi.txt, again and again: the saver runs on an ext4 file system
// of its own on a loop device, which is shut down at a random moment without writing its journal
// out, as a power cut leaves a disk; it is then mounted afresh, and the table must hold every
// save the saver was told was done (and at most the one it was making). Needs root, to mount.
// Usage: power_cut SAVER [CUTS [SEED]]
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "save_plan.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The kernel's shutdown of a file system, as after a power cut: nothing more reaches the disk.
const unsigned long kShutdown = _IOR('X', 125, std::uint32_t);
const std::uint32_t kWithoutFlushingTheJournal = 2;

constexpr int kSkipped = 77;

bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: power_cut SAVER [CUTS [SEED]]\n");
        return 2;
    }
    if (geteuid() != 0) {
        std::printf("skipped: mounting a file system of its own needs root\n");
        return kSkipped;
    }
    const std::string saver = fs::absolute(argv[1]).string();
    const int cuts = argc > 2 ? std::atoi(argv[2]) : 100;
    const unsigned seed =
        argc > 3 ? unsigned(std::strtoul(argv[3], nullptr, 10)) : std::random_device{}();
    std::printf("seed %u\n", seed);
    std::fflush(stdout);
    std::mt19937 random(seed);

    std::string pattern = (fs::temp_directory_path() / "keldro-power-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;
    const fs::path image = root / "disk.img", disk = root / "disk", reference = root / "reference";
    fs::create_directory(disk);
    fs::create_directory(reference);
    const std::string mount = "mount -o loop " + Quoted(image) + " " + Quoted(disk);
    const std::string unmount = "umount " + Quoted(disk);
    const auto cleanUp = [&] {
        Run(unmount);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    };
    if (!Run("truncate -s 64M " + Quoted(image)) || !Run("mkfs.ext4 -q -F " + Quoted(image)) ||
        !Run(mount)) {
        cleanUp();
        std::printf("skipped: no ext4 on a loop device here (mkfs.ext4, mount -o loop)\n");
        return kSkipped;
    }

    Tables tables(reference);
    tables.at(20);  // a first measure of how long a save takes
    const fs::path progressPath = root / "progress";
    Progress* progress = MapProgress(progressPath);
    if (progress == nullptr) {
        cleanUp();
        return 1;
    }

    WriteBytes(disk / "hi.txt", tables.at(0));
    Run("sync");
    std::size_t state = 0;  // the table hi.txt holds
    int lost = 0, cutInSave = 0;
    std::uint64_t said = 0;
    for (int cut = 0; cut < cuts; ++cut) {
        progress->running.store(0);
        progress->done.store(0);
        // Every save after the cut fails; what it says is no news here.
        const pid_t pid = StartSaver(saver, disk, progressPath, state, true);
        while (progress->running.load() == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        const auto span = 6 * tables.meanSave().count() + 200;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long>(0, long(span))(random)));
        const int folder = open(disk.c_str(), O_RDONLY | O_DIRECTORY);
        std::uint32_t how = kWithoutFlushingTheJournal;
        if (folder < 0 || ioctl(folder, kShutdown, &how) != 0) {
            std::perror("shutdown");
            kill(pid, SIGKILL);
            cleanUp();
            return 1;
        }
        close(folder);
        int status = 0;
        waitpid(pid, &status, 0);  // its next step fails, and it ends
        const std::uint64_t done = progress->done.load();
        said += done;
        if (!Run(unmount) || !Run(mount)) {
            std::fprintf(stderr, "the disk did not mount again after cut %d\n", cut);
            cleanUp();
            return 1;
        }
        const std::string found = ReadBytes(disk / "hi.txt");
        const std::size_t told = state + done;
        if (found == tables.at(told)) {
            state = told;
        } else if (found == tables.at(told + 1)) {
            state = told + 1;  // the save it was making had reached the disk
            ++cutInSave;
        } else {
            ++lost;
            std::fprintf(stderr,
                         "cut %d: the table is not the one after the %llu saves said done\n", cut,
                         static_cast<unsigned long long>(told));
            state = told;
            WriteBytes(disk / "hi.txt", tables.at(state));
            Run("sync");
        }
    }
    cleanUp();
    std::printf("power cuts: %d, saves said done: %llu, lost: %d, saves on disk but not said: %d\n",
                cuts, static_cast<unsigned long long>(said), lost, cutInSave);
    return lost == 0 ? 0 : 1;
}
