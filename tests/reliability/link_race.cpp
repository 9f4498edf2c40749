// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Another user, sharing the folder, swaps things under the saves of a player in a tight loop
// from a process of his own: his link to the player's profile with her link at hi.txt, and his
// link to her home with the folder her table is in. Thousands of saves run through the store;
// the profile and her home must stay untouched. Needs root, to be two users nobody else is.
// Usage: link_race [SAVES]
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>

#include <string>

#include "highscores/store.h"
#include "platform/rtl.h"
#include "two_users.h"

namespace {

const std::string kProfile = "export PATH=$HOME/bin:$PATH\n";
const std::string kTable = "last,Ann\r\nAnn,30\r\n";

// Puts `other` at the name `one` and back again and again until killed: in one step with
// renameat2(RENAME_EXCHANGE), so that `one` always exists, or by plain renames through a spare
// name, as any system can.
pid_t SwapForever(uid_t user, const fs::path& dir, const char* one, const char* other,
                  bool exchange) {
    return RunAs(user, [=] {
        const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        for (;;) {
            if (exchange) {
                renameat2(folder, one, folder, other, RENAME_EXCHANGE);
            } else {
                renameat(folder, one, folder, "spare");
                renameat(folder, other, folder, one);
                renameat(folder, one, folder, other);
                renameat(folder, "spare", folder, one);
            }
        }
        return 0;
    });
}

struct Tally {
    long landed = 0;
    std::map<std::string, long> refused;
};

// The player's saves, as her, through `file`; the tally is printed by the child.
int SaveMany(uid_t player, const std::string& file, const std::string& tmp, long saves) {
    return ExitCodeOf(RunAs(player, [=] {
        Tally tally;
        for (long i = 0; i < saves; ++i) {
            try {
                hs::SaveHighscoreFile(file, tmp, "Ann", std::int32_t(i));
                ++tally.landed;
            } catch (const rtl::InOutError& e) {
                ++tally.refused[e.what()];
            }
        }
        std::printf("  %ld saves landed", tally.landed);
        for (const auto& [why, count] : tally.refused) {
            std::printf(", %ld \"%s\"", count, why.c_str());
        }
        std::printf("\n");
        std::fflush(stdout);
        return 0;
    }));
}

}  // namespace

int main(int argc, char** argv) {
    if (geteuid() != 0) {
        std::printf("skipped: two users of their own need root\n");
        return kSkipped;
    }
    const long saves = argc > 1 ? std::atol(argv[1]) : 2000;
    const uid_t player = UnusedUser(62000);
    const uid_t other = UnusedUser(player + 1);
    Folder root("keldro-link-race");
    const fs::path home = root.path / "home";
    const fs::path shared = root.path / "shared";
    fs::create_directory(home);
    fs::create_directory(shared);
    chmod(shared.c_str(), 0777);  // shared by both, without /tmp's sticky protections
    WriteBytes(home / ".profile", kProfile);
    WriteBytes(home / "hi.txt", kProfile);  // a file of hers that a misled save would replace
    for (const fs::path& path : {home, home / ".profile", home / "hi.txt"}) {
        lchown(path.c_str(), player, player);
    }

    // 1. Her link at hi.txt (to her table) and his (to her profile), swapped in a loop.
    for (const bool exchange : {true, false}) {
        const fs::path game = shared / (exchange ? "exchanged" : "renamed");
        fs::create_directory(game);
        chmod(game.c_str(), 0777);
        WriteBytes(game / "table.txt", kTable);
        fs::create_symlink("table.txt", game / "hi.txt");
        fs::create_symlink(home / ".profile", game / "his");
        lchown((game / "table.txt").c_str(), player, player);
        lchown((game / "hi.txt").c_str(), player, player);
        lchown((game / "his").c_str(), other, other);
        std::printf("her link and his %s at hi.txt during %ld saves:\n",
                    exchange ? "exchanged" : "swapped by renames", saves);
        const pid_t swapper = SwapForever(other, game, "hi.txt", "his", exchange);
        Expect(SaveMany(player, (game / "hi.txt").string(), (game / "hi.tmp").string(), saves) == 0,
               "the saves ran");
        kill(swapper, SIGKILL);
        ExitCodeOf(swapper);
        Expect(ReadBytes(home / ".profile") == kProfile, "her profile is untouched");
        bool whole = false;
        Scores(ReadBytes(game / "table.txt"), whole);
        Expect(whole, "her table is whole");
    }

    // 2. The folder her table is in exchanged with his link to her home.
    {
        const fs::path game = shared / "folder";
        fs::create_directory(game);
        chmod(game.c_str(), 0777);
        WriteBytes(game / "hi.txt", kTable);
        lchown((game / "hi.txt").c_str(), player, player);
        lchown(game.c_str(), player, player);
        fs::create_directory_symlink(home, shared / "his");
        lchown((shared / "his").c_str(), other, other);
        std::printf("her folder and his link to her home exchanged during %ld saves:\n", saves);
        const pid_t swapper = SwapForever(other, shared, "folder", "his", true);
        Expect(SaveMany(player, (game / "hi.txt").string(), (game / "hi.tmp").string(), saves) == 0,
               "the saves ran");
        kill(swapper, SIGKILL);
        ExitCodeOf(swapper);
        Expect(ReadBytes(home / "hi.txt") == kProfile, "the hi.txt in her home is untouched");
        Expect(!fs::exists(home / "hi.tmp"), "nothing was made in her home");
    }
    std::printf(failures == 0 ? "all held\n" : "%d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
