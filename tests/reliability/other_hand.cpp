// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Another user's hand in a folder that a player shares with him, each attack in a tight loop
// from a process of his own while she saves or reads through the store:
//   1. in a shared folder without the sticky bit, he moves her own link to her profile to
//      hi.txt; in a sticky one, a second name of that link stands at hi.txt;
//   2. her reads meet his link to her private file, and a link to a device swapped in and out;
//   3. in her folder, which he may only read, he holds whatever lock he can get: flock on the
//      folder and the table, fcntl read locks on the table, any lock on hi.lck he can open;
//   4. her table is shared with a third user through an access list, and he saves into it.
// Her profile and private file must stay hers, her saves must not wait for him, and the list
// must stay. Needs root, to be three users nobody else is.
// Usage: other_hand [ROUNDS]
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>

#include <chrono>
#include <string>

#include "highscores/store.h"
#include "platform/rtl.h"
#include "platform/textfile.h"
#include "two_users.h"

namespace {

const std::string kProfile = "export PATH=$HOME/bin:$PATH\n";
const std::string kTable = "last,Ann\r\nAnn,30\r\n";
const std::string kSecret = "last,Secret\r\nSecret,99\r\n";

// Swaps the names `one` and `other` in `dir` by renames, as any user of a shared folder can,
// until killed.
pid_t SwapForever(uid_t user, const fs::path& dir, const char* one, const char* other) {
    return RunAs(user, [=] {
        const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        for (;;) {
            renameat(folder, one, folder, "spare");
            renameat(folder, other, folder, one);
            renameat(folder, one, folder, other);
            renameat(folder, "spare", folder, one);
        }
        return 0;
    });
}

void Stop(pid_t pid) {
    kill(pid, SIGKILL);
    ExitCodeOf(pid);
}

// Her saves, or reads, as her (or as him); prints what they were told, and fails when `bad`
// says a result is one a misled operation gives.
int AsHer(uid_t her, long rounds, const std::function<std::string()>& operation,
          const std::function<bool(const std::string&)>& bad) {
    return ExitCodeOf(RunAs(her, [=] {
        std::map<std::string, long> told;
        long misled = 0;
        for (long i = 0; i < rounds; ++i) {
            std::string result;
            try {
                result = operation();
            } catch (const std::exception& e) {
                result = e.what();
            }
            ++told[result];
            misled += bad(result) ? 1 : 0;
        }
        std::printf("  %ld rounds:", rounds);
        for (const auto& [what, count] : told) {
            std::printf(" %ld \"%s\"", count, what.c_str());
        }
        std::printf("\n");
        std::fflush(stdout);
        return misled == 0 ? 0 : 1;
    }));
}

std::string Save(const fs::path& dir, long score) {
    hs::SaveHighscoreFile((dir / "hi.txt").string(), (dir / "hi.tmp").string(), "Ann",
                          std::int32_t(score));
    return "saved";
}

std::string Read(const fs::path& dir) {
    std::string name;
    hs::ReadHighscoreFile((dir / "hi.txt").string(), name);
    return "read " + name;
}

void Own(const fs::path& path, uid_t user) {
    lchown(path.c_str(), user, user);
}

}  // namespace

int main(int argc, char** argv) {
    if (geteuid() != 0) {
        std::printf("skipped: users of their own need root\n");
        return kSkipped;
    }
    const long rounds = argc > 1 ? std::atol(argv[1]) : 2000;
    const uid_t her = UnusedUser(63000);
    const uid_t him = UnusedUser(her + 1);
    const uid_t third = UnusedUser(him + 1);
    Folder root("keldro-other-hand");
    const fs::path home = root.path / "home";
    fs::create_directory(home);
    WriteBytes(home / ".profile", kProfile);
    WriteBytes(home / "secret.txt", kSecret);
    chmod((home / "secret.txt").c_str(), 0600);
    for (const fs::path& path : {home, home / ".profile", home / "secret.txt"}) {
        Own(path, her);
    }
    const auto untouched = [&] {
        return ReadBytes(home / ".profile") == kProfile &&
               ReadBytes(home / "secret.txt") == kSecret;
    };

    // 1. Her own link to her profile, moved to hi.txt by him.
    for (const mode_t mode : {mode_t(0777), mode_t(02775), mode_t(01777)}) {
        char label[16];
        std::snprintf(label, sizeof label, "%04o", unsigned(mode));
        const fs::path game = root.path / (std::string("links-") + label);
        fs::create_directory(game);
        chmod(game.c_str(), mode);
        WriteBytes(game / "hi.txt", kTable);
        chmod((game / "hi.txt").c_str(), 0666);
        Own(game / "hi.txt", her);
        fs::create_symlink(home / ".profile", game / "mylink");
        Own(game / "mylink", her);
        const bool sticky = (mode & S_ISVTX) != 0;
        if (sticky) {
            // In a sticky folder he may not move her link: a second name of it, made where
            // hard links are not protected, stands at hi.txt instead.
            fs::remove(game / "hi.txt");
            Expect(linkat(AT_FDCWD, (game / "mylink").c_str(), AT_FDCWD, (game / "hi.txt").c_str(),
                          0) == 0,
                   "a second name of her link");
        }
        if (mode == 02775) {
            chown(game.c_str(), her, him);  // a group folder; he is its group
        }
        std::printf("folder %s, her link to her profile moved in by him, during her saves:\n",
                    label);
        const pid_t swapper = sticky ? 0 : SwapForever(him, game, "hi.txt", "mylink");
        Expect(AsHer(
                   her, rounds, [&] { return Save(game, 1); },
                   [&](const std::string& told) { return sticky && told != "Access denied"; }) == 0,
               "her saves ran");
        if (swapper != 0) {
            Stop(swapper);
        }
        Expect(untouched(), std::string("her profile is untouched in folder ") + label);
    }

    // 2. Her reads through his links: to her private file, and a device swapped in and out.
    {
        const fs::path game = root.path / "reads";
        fs::create_directory(game);
        chmod(game.c_str(), 0777);
        fs::create_symlink(home / "secret.txt", game / "hi.txt");
        Own(game / "hi.txt", him);
        std::printf("her reads through his link to her private file:\n");
        Expect(AsHer(
                   her, rounds, [&] { return Read(game); },
                   [](const std::string& told) { return told == "read Secret"; }) == 0,
               "her reads never showed her private file");

        fs::remove(game / "hi.txt");
        WriteBytes(game / "hi.txt", kTable);
        chmod((game / "hi.txt").c_str(), 0666);
        fs::create_symlink("/dev/full", game / "device");
        Own(game / "device", him);
        Own(game / "hi.txt", him);
        std::printf("her reads while he swaps a table and his link to a device:\n");
        const pid_t swapper = SwapForever(him, game, "hi.txt", "device");
        Expect(AsHer(
                   her, rounds, [&] { return Read(game); },
                   [](const std::string& told) {
                       return told != "read Ann" && told != "Access denied" &&
                              told != "File not found";
                   }) == 0,
               "her reads gave the table or refused");
        Stop(swapper);
    }

    // 3. Her folder, which he may only read: whatever lock he can take holds up nothing.
    {
        const fs::path game = home / "game";
        fs::create_directory(game);
        chmod(game.c_str(), 0755);
        WriteBytes(game / "hi.txt", kTable);
        chmod((game / "hi.txt").c_str(), 0644);
        Own(game, her);
        Own(game / "hi.txt", her);
        int held[2];
        Expect(pipe(held) == 0, "a pipe");
        const pid_t holder = RunAs(him, [&] {
            const int folder = open(game.c_str(), O_RDONLY | O_DIRECTORY);
            const int table = open((game / "hi.txt").c_str(), O_RDONLY);
            flock(folder, LOCK_EX);
            flock(table, LOCK_EX);
            // A reader's fcntl locks on the table, of both kinds: no save may wait for them.
            struct flock whole {};
            whole.l_type = F_RDLCK;
            whole.l_whence = SEEK_SET;
            const bool readLocked =
                fcntl(table, F_OFD_SETLK, &whole) == 0 && fcntl(table, F_SETLK, &whole) == 0;
            const char ready = readLocked ? 'r' : 'x';
            (void)!write(held[1], &ready, 1);
            for (;;) {  // and the lock file, whenever it stands and he may open it
                const int lock = open((game / "hi.lck").c_str(), O_RDONLY);
                if (lock >= 0 &&
                    (flock(lock, LOCK_SH) == 0 || fcntl(lock, F_OFD_SETLK, &whole) == 0)) {
                    pause();
                }
                if (lock >= 0) {
                    close(lock);
                }
            }
            return 0;
        });
        char ready = 0;
        Expect(read(held[0], &ready, 1) == 1 && ready == 'r', "his locks taken");
        std::printf("her saves while he holds what locks he can in her folder:\n");
        const auto start = std::chrono::steady_clock::now();
        Expect(AsHer(
                   her, rounds / 100, [&] { return Save(game, 2); },
                   [](const std::string& told) { return told != "saved"; }) == 0,
               "every save of hers landed");
        const auto took = std::chrono::steady_clock::now() - start;
        Stop(holder);
        Expect(took < std::chrono::seconds(rtl::kLockWaitMilliseconds / 1000),
               "her saves did not wait for him");
    }

    // 4. Her table shared with a third user through an access list; he saves into it too.
    if (std::system("command -v setfacl >/dev/null") == 0) {
        const fs::path game = root.path / "acl";
        fs::create_directory(game);
        chmod(game.c_str(), 0777);
        WriteBytes(game / "hi.txt", kTable);
        chmod((game / "hi.txt").c_str(), 0660);
        Own(game / "hi.txt", her);
        const std::string file = "'" + (game / "hi.txt").string() + "'";
        const std::string grant = "setfacl -m u:" + std::to_string(third) +
                                  ":rw,u:" + std::to_string(him) + ":rw " + file;
        Expect(std::system(grant.c_str()) == 0, "the access list set");
        const std::string list = "getfacl -cn " + file +
                                 " 2>/dev/null | grep -c '^user:" + std::to_string(third) + ":rw-'";
        const auto shared = [&] {
            FILE* out = popen(list.c_str(), "r");
            int count = 0;
            if (out != nullptr) {
                (void)!fscanf(out, "%d", &count);
                pclose(out);
            }
            return count == 1;
        };
        Expect(shared(), "the access list set");
        std::printf("a table shared through an access list, saved by her and by him:\n");
        Expect(AsHer(
                   her, 10, [&] { return Save(game, 3); },
                   [](const std::string& told) { return told != "saved"; }) == 0,
               "her saves landed");
        Expect(shared(), "the access list stayed through her saves");
        Expect(AsHer(
                   him, 1, [&] { return Save(game, 4); },
                   [](const std::string& told) { return told != "saved"; }) == 0,
               "his save landed");
        Expect(shared(), "the access list stayed through his save");
    } else {
        std::printf("skipped the access list: no setfacl (Debian's acl)\n");
    }
    std::printf(failures == 0 ? "all held\n" : "%d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
