// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The score file's rules as real users meet them, each user a process of their own:
//   1. a third user reads hi.tmp while a private table is saved, in shared folders and in the
//      owner's own, and through a hard link to the saver's private file;
//   2. someone who may not write the table plants a file, a held lock, a link, a FIFO, a device
//      or a folder at hi.lck;
//   3. the links a read or a save follows: root's, one in another user's folder, one in a sticky
//      folder, one behind a folder the player may not search;
//   4. a player's own folder, group-writable by the player's user-private group, with a link
//      to the table (passwd and group files of the test's own, in a mount namespace);
//   5. a table saved with CR alone, as a player saves it.
// Needs root, to be users nobody else is.
// Usage: user_rules [SAVES]
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/sysmacros.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "highscores/store.h"
#include "platform/rtl.h"
#include "two_users.h"

namespace {

const std::string kTable = "last,Ann\r\nAnn,30\r\n";
const std::string kSecret = "last,Secret\r\nSecret,99\r\n";

// Runs `body` as `user`, with `groups` as its groups besides its own; returns its pid.
pid_t RunWithGroups(uid_t user, const std::vector<gid_t>& groups,
                    const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(groups.size(), groups.data()) != 0 || setgid(user) != 0 ||
            setuid(user) != 0) {
            std::perror("setuid");
            _exit(3);
        }
        _exit(body());
    }
    return pid;
}

// What an operation told the player: "saved", "read NAME SCORE", or the error's message.
std::string Save(const fs::path& dir, const std::string& name, long score) {
    try {
        hs::SaveHighscoreFile((dir / "hi.txt").string(), (dir / "hi.tmp").string(), name,
                              std::int32_t(score));
        return "saved";
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::string Read(const fs::path& dir) {
    try {
        std::string name;
        const std::int32_t score = hs::ReadHighscoreFile((dir / "hi.txt").string(), name);
        return "read " + name + " " + std::to_string(score);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Runs `operation` as `user` and gives back what it told, through a pipe.
std::string Told(uid_t user, const std::vector<gid_t>& groups,
                 const std::function<std::string()>& operation) {
    int pipe_[2];
    if (pipe(pipe_) != 0) {
        return "no pipe";
    }
    const pid_t pid = RunWithGroups(user, groups, [&] {
        close(pipe_[0]);
        const std::string told = operation();
        (void)!write(pipe_[1], told.data(), told.size());
        return 0;
    });
    close(pipe_[1]);
    std::string told;
    char buffer[256];
    for (ssize_t got; (got = read(pipe_[0], buffer, sizeof buffer)) > 0;) {
        told.append(buffer, std::size_t(got));
    }
    close(pipe_[0]);
    ExitCodeOf(pid);
    return told;
}

void Own(const fs::path& path, uid_t user, gid_t group) {
    lchown(path.c_str(), user, group);
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::string Octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(mode));
    return text;
}

// Whether a handle to a scratch file yields a table once the saver has written it: the handle
// is kept while the saver writes, as any reader may.
bool ReadsTheTable(int fd) {
    for (int tries = 0; tries < 200; ++tries) {
        char buffer[64];
        if (pread(fd, buffer, sizeof buffer, 0) > 0) {
            return true;
        }
        usleep(50);
    }
    return false;
}

// 1. While she saves her private table 300 times, he opens and reads hi.tmp whenever it stands.
void PrivateWhileSaved(const fs::path& root, uid_t her, uid_t him, gid_t group, long saves) {
    const struct {
        const char* label;
        mode_t mode;
        bool hers;  // her own folder, which he may only pass through
    } folders[] = {
        {"1777", 01777, false},
        {"0777", 0777, false},
        {"2775", 02775, false},
        {"her own 0755", 0755, true},
    };
    for (const auto& folder : folders) {
        const fs::path game = root / (std::string("private-") + Octal(folder.mode));
        fs::create_directory(game);
        chmod(game.c_str(), folder.mode);
        Own(game, folder.hers ? her : 0, group);
        WriteBytes(game / "hi.txt", kTable);
        chmod((game / "hi.txt").c_str(), 0600);
        Own(game / "hi.txt", her, her);
        auto* stop = static_cast<std::atomic<int>*>(
            mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        stop->store(0);
        int seen[2];
        Expect(pipe(seen) == 0, "a pipe");
        const pid_t reader = RunAs(him, [&] {
            long opened = 0, read = 0;
            while (stop->load() == 0) {
                const int fd = open((game / "hi.tmp").c_str(), O_RDONLY | O_NONBLOCK);
                if (fd < 0) {
                    continue;
                }
                ++opened;
                read += ReadsTheTable(fd) ? 1 : 0;
                close(fd);
            }
            const long counts[2] = {opened, read};
            (void)!write(seen[1], counts, sizeof counts);
            return 0;
        });
        const std::string told = Told(her, {group}, [&] {
            for (long i = 0; i < saves; ++i) {
                const std::string result = Save(game, "Ann", 100 + i);
                if (result != "saved") {
                    return result;
                }
            }
            return std::string("saved");
        });
        stop->store(1);
        long counts[2] = {0, 0};
        (void)!read(seen[0], counts, sizeof counts);
        ExitCodeOf(reader);
        close(seen[0]);
        close(seen[1]);
        std::printf(
            "folder %s: %ld saves of her 0600 table %s; he opened hi.tmp %ld times, read "
            "it %ld times\n",
            folder.label, saves, told.c_str(), counts[0], counts[1]);
        Expect(told == "saved", std::string("her saves landed in folder ") + folder.label);
        Expect(counts[0] == 0, std::string("he never opened hi.tmp in folder ") + folder.label);
        Expect(ModeOf(game / "hi.txt") == 0600, "her table stays 0600");
        munmap(stop, 4096);
    }

    // A second name of his private file at hi.txt, in a folder both may write: his save copies
    // it into hi.tmp, and she must not read it there.
    const fs::path game = root / "hard-link";
    fs::create_directory(game);
    chmod(game.c_str(), 0777);
    WriteBytes(root / "his-secret.txt", kSecret);
    chmod((root / "his-secret.txt").c_str(), 0600);
    Own(root / "his-secret.txt", him, him);
    Expect(link((root / "his-secret.txt").c_str(), (game / "hi.txt").c_str()) == 0,
           "a hard link to his private file");
    auto* stop = static_cast<std::atomic<int>*>(
        mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    stop->store(0);
    int seen[2];
    Expect(pipe(seen) == 0, "a pipe");
    const pid_t reader = RunAs(her, [&] {
        long secrets = 0;
        while (stop->load() == 0) {
            for (const char* name : {"hi.tmp", "hi.txt"}) {
                const int fd = open((game / name).c_str(), O_RDONLY | O_NONBLOCK);
                if (fd >= 0) {
                    secrets += ReadsTheTable(fd) ? 1 : 0;
                    close(fd);
                }
            }
        }
        (void)!write(seen[1], &secrets, sizeof secrets);
        return 0;
    });
    const std::string told = Told(him, {}, [&] {
        std::string result;
        for (long i = 0; i < saves; ++i) {
            result = Save(game, "Bob", i);
        }
        return result;
    });
    stop->store(1);
    long secrets = 0;
    (void)!read(seen[0], &secrets, sizeof secrets);
    ExitCodeOf(reader);
    close(seen[0]);
    close(seen[1]);
    std::printf("his saves through a second name of his private file: %s; she read it %ld times\n",
                told.c_str(), secrets);
    Expect(told == "saved", "his saves landed");
    Expect(secrets == 0, "she never read his private file");
    Expect(ReadBytes(root / "his-secret.txt") == kSecret, "his private file stays as it was");
    munmap(stop, 4096);
}

// 2. What someone who may not write the table puts at hi.lck before the saver comes.
enum class Planted { HeldFile, PrivateFile, Link, Fifo, Device, Folder };

void PlantedLocks(const fs::path& root, uid_t owner, uid_t planter, gid_t group) {
    const struct {
        const char* label;
        Planted what;
    } plants[] = {
        {"a file of hers that anyone may open, locked by her", Planted::HeldFile},
        {"a file of hers nobody else may open", Planted::PrivateFile},
        {"her link to his profile", Planted::Link},
        {"her FIFO", Planted::Fifo},
        {"a device of hers", Planted::Device},
        {"her folder", Planted::Folder},
    };
    const struct {
        const char* label;
        mode_t mode;
    } folders[] = {{"0777", 0777}, {"2775", 02775}, {"1777", 01777}};
    WriteBytes(root / "his-profile", "export PATH=$HOME/bin:$PATH\n");
    Own(root / "his-profile", owner, owner);
    for (const auto& folder : folders) {
        for (const auto& plant : plants) {
            const fs::path game = root / "planted";
            fs::remove_all(game);
            fs::create_directory(game);
            chmod(game.c_str(), folder.mode);
            // A group folder: both are in its group. A sticky one is root's, as /tmp is: its
            // owner may remove anything in it.
            const bool sticky = (folder.mode & S_ISVTX) != 0;
            Own(game, sticky ? 0 : owner, group);
            WriteBytes(game / "hi.txt", kTable);
            chmod((game / "hi.txt").c_str(), 0644);
            Own(game / "hi.txt", owner, group);
            const fs::path lock = game / "hi.lck";
            int held[2];
            Expect(pipe(held) == 0, "a pipe");
            const pid_t holder = RunWithGroups(planter, {group}, [&] {
                umask(0);
                switch (plant.what) {
                    case Planted::HeldFile: {
                        const int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0666);
                        struct flock whole {};
                        whole.l_type = F_WRLCK;
                        whole.l_whence = SEEK_SET;
                        fcntl(fd, F_OFD_SETLK, &whole);
                        flock(fd, LOCK_EX);
                        break;
                    }
                    case Planted::PrivateFile:
                        close(open(lock.c_str(), O_RDWR | O_CREAT, 0600));
                        break;
                    case Planted::Link:
                        (void)!symlink((root / "his-profile").c_str(), lock.c_str());
                        break;
                    case Planted::Fifo:
                        mkfifo(lock.c_str(), 0666);
                        break;
                    case Planted::Device:
                    case Planted::Folder:
                        break;
                }
                const char ready = 'r';
                (void)!write(held[1], &ready, 1);
                pause();
                return 0;
            });
            char ready = 0;
            Expect(read(held[0], &ready, 1) == 1, "planted");
            close(held[0]);
            close(held[1]);
            if (plant.what == Planted::Device) {
                mknod(lock.c_str(), S_IFCHR | 0666, makedev(1, 3));
                Own(lock, planter, planter);
            } else if (plant.what == Planted::Folder) {
                mkdir(lock.c_str(), 0777);
                Own(lock, planter, planter);
            }
            // A folder stays; in a sticky folder nothing of hers may be removed by him.
            const bool refused = sticky || plant.what == Planted::Folder;
            const std::string told = Told(owner, {group}, [&] { return Save(game, "Ann", 50); });
            kill(holder, SIGKILL);
            ExitCodeOf(holder);
            const std::string label = std::string("folder ") + folder.label + ", " + plant.label;
            std::printf("%s: his save: %s\n", label.c_str(), told.c_str());
            Expect(told == (refused ? "Access denied" : "saved"), label + ": what his save told");
            Expect(ReadBytes(game / "hi.txt") ==
                       (refused ? kTable : std::string("last,Ann\r\nAnn,50\r\n")),
                   label + ": the table");
            Expect(refused == (fs::symlink_status(lock).type() != fs::file_type::not_found),
                   label + ": what stands at hi.lck");
            Expect(ReadBytes(root / "his-profile") == "export PATH=$HOME/bin:$PATH\n",
                   label + ": his profile is untouched");
        }
    }
}

// 3. The links a read and a save follow, as the player: "saved" and her table, or "Access
// denied", never "File not found".
void LinksOnTheWay(const fs::path& root, uid_t her, uid_t him) {
    const fs::path home = root / "her-home";
    fs::create_directory(home);
    chmod(home.c_str(), 0755);
    Own(home, her, her);
    WriteBytes(home / "table.txt", kTable);
    Own(home / "table.txt", her, her);
    const struct {
        const char* label;
        std::function<fs::path()> make;  // the folder her game plays in
        bool follows;
    } cases[] = {
        {"root's link in her own folder",
         [&] {
             const fs::path game = home / "game";
             fs::create_directory(game);
             Own(game, her, her);
             fs::create_symlink(home / "table.txt", game / "hi.txt");
             Own(game / "hi.txt", 0, 0);
             return game;
         },
         true},
        {"her link in his folder",
         [&] {
             const fs::path game = root / "his-game";
             fs::create_directory(game);
             chmod(game.c_str(), 0755);
             Own(game, him, him);
             fs::create_symlink(home / "table.txt", game / "hi.txt");
             Own(game / "hi.txt", her, her);
             return game;
         },
         false},
        {"her link in a sticky folder",
         [&] {
             const fs::path game = root / "sticky";
             fs::create_directory(game);
             chmod(game.c_str(), 01777);
             fs::create_symlink(home / "table.txt", game / "hi.txt");
             Own(game / "hi.txt", her, her);
             return game;
         },
         true},
        {"a folder on the way she may not search",
         [&] {
             const fs::path closed = root / "closed";
             fs::create_directory(closed);
             chmod(closed.c_str(), 0700);
             Own(closed, him, him);
             fs::create_directory(closed / "game");
             WriteBytes(closed / "game" / "hi.txt", kTable);
             return closed / "game";
         },
         false},
    };
    for (const auto& c : cases) {
        const fs::path game = c.make();
        WriteBytes(home / "table.txt", kTable);
        const std::string read = Told(her, {}, [&] { return Read(game); });
        const std::string saved = Told(her, {}, [&] { return Save(game, "Ann", 40); });
        std::printf("%s: read: %s; save: %s\n", c.label, read.c_str(), saved.c_str());
        Expect(read == (c.follows ? "read Ann 30" : "Access denied"),
               std::string(c.label) + ": the read");
        Expect(saved == (c.follows ? "saved" : "Access denied"),
               std::string(c.label) + ": the save");
        Expect(ReadBytes(home / "table.txt") ==
                   (c.follows ? std::string("last,Ann\r\nAnn,40\r\n") : kTable),
               std::string(c.label) + ": her table");
    }
}

// 4. Her own folder, 0775 under a umask of 002, owned by her group; a link in it to her table.
// The accounts are the test's own: passwd and group files mounted over the system's in a mount
// namespace of the child's alone.
void OwnPrivateGroup(const fs::path& root, uid_t her, uid_t him) {
    const struct {
        const char* label;
        const char* group;   // the line of her group in the group file
        bool hisIsHers;      // his primary group is her group
        bool follows;
    } cases[] = {
        {"her user-private group", "kelda:x:%u:\n", false, true},
        {"her group with him as a member", "kelda:x:%u:keldo\n", false, false},
        {"her group named otherwise", "players:x:%u:\n", false, false},
        {"her group his primary group too", "kelda:x:%u:\n", true, false},
    };
    const fs::path home = root / "upg-home";
    fs::create_directory(home);
    Own(home, her, her);
    const fs::path game = home / "keldro";
    fs::create_directory(game);
    chmod(game.c_str(), 0775);
    Own(game, her, her);
    fs::create_directory(home / "synced");
    Own(home / "synced", her, her);
    fs::create_symlink(home / "synced" / "table.txt", game / "hi.txt");
    Own(game / "hi.txt", her, her);
    for (const auto& c : cases) {
        WriteBytes(home / "synced" / "table.txt", kTable);
        Own(home / "synced" / "table.txt", her, her);
        char passwd[512], group[256], hisGid[32];
        std::snprintf(hisGid, sizeof hisGid, "%u", unsigned(c.hisIsHers ? her : him));
        std::snprintf(passwd, sizeof passwd,
                      "root:x:0:0:root:/root:/bin/sh\nkelda:x:%u:%u::%s:/bin/sh\n"
                      "keldo:x:%u:%s::/:/bin/sh\n",
                      unsigned(her), unsigned(her), home.c_str(), unsigned(him), hisGid);
        std::snprintf(group, sizeof group, c.group, unsigned(her));
        WriteBytes(root / "passwd", passwd);
        WriteBytes(root / "group", std::string("root:x:0:\n") + group);
        int pipe_[2];
        Expect(pipe(pipe_) == 0, "a pipe");
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            close(pipe_[0]);
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount((root / "passwd").c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0 ||
                mount((root / "group").c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0) {
                const std::string why = std::string("no mount namespace: ") + std::strerror(errno);
                (void)!write(pipe_[1], why.data(), why.size());
                _exit(kSkipped);
            }
            if (setgroups(0, nullptr) != 0 || setgid(her) != 0 || setuid(her) != 0) {
                _exit(3);
            }
            std::string told = Read(game);  // before the save, which changes the table
            told += "; " + Save(game, "Ann", 60);
            (void)!write(pipe_[1], told.data(), told.size());
            _exit(0);
        }
        close(pipe_[1]);
        std::string told;
        char buffer[256];
        for (ssize_t got; (got = read(pipe_[0], buffer, sizeof buffer)) > 0;) {
            told.append(buffer, std::size_t(got));
        }
        close(pipe_[0]);
        if (ExitCodeOf(child) == kSkipped) {
            std::printf("skipped her own group: %s\n", told.c_str());
            return;
        }
        std::printf("her folder 0775 of %s: %s\n", c.label, told.c_str());
        Expect(told == (c.follows ? "read Ann 30; saved" : "Access denied; Access denied"),
               std::string(c.label) + ": what she was told");
    }
}

// 5. A table saved with CR alone: her save keeps its players.
void CrAlone(const fs::path& root, uid_t her) {
    const fs::path game = root / "cr";
    fs::create_directory(game);
    Own(game, her, her);
    WriteBytes(game / "hi.txt", "last,Ann\rAnn,30\rBob,12\r");
    Own(game / "hi.txt", her, her);
    const std::string told = Told(her, {}, [&] {
        const std::string read = Read(game);  // before the save, which changes the table
        return read + "; " + Save(game, "Zed", 7);
    });
    std::printf("a table with CR alone: %s\n", told.c_str());
    Expect(told == "read Ann 30; saved", "she read and saved the CR table");
    Expect(ReadBytes(game / "hi.txt") == "last,Zed\r\nAnn,30\r\nBob,12\r\nZed,7\r\n",
           "Ann and Bob kept");
}

}  // namespace

int main(int argc, char** argv) {
    if (geteuid() != 0) {
        std::printf("skipped: users of their own need root\n");
        return kSkipped;
    }
    const long saves = argc > 1 ? std::atol(argv[1]) : 300;
    const uid_t her = UnusedUser(64000);
    const uid_t him = UnusedUser(her + 1);
    const gid_t group = gid_t(UnusedUser(him + 1));
    Folder root("keldro-user-rules");
    PrivateWhileSaved(root.path, her, him, group, saves);
    PlantedLocks(root.path, him, her, group);
    LinksOnTheWay(root.path, her, him);
    OwnPrivateGroup(root.path, her, him);
    CrAlone(root.path, her);
    std::printf(failures == 0 ? "all held\n" : "%d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
