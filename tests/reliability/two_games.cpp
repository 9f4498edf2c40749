// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// Two games save into one hi.txt at once, each its own players: every score of both lands, and
// a third process that reads the table all the while never finds it empty, missing or torn.
//   1. two savers in a loop, the second as another user when run as root;
//   2. fifty rounds of two games ending at the same moment;
//   3. two savers, one of them killed again and again in the middle of its saves.
// Usage: two_games [SAVES [ROUNDS [KILLS]]]
#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "highscores/store.h"
#include "platform/rtl.h"
#include "two_users.h"

namespace {

constexpr int kPlayersEach = 5;

std::string PlayerOf(char game, long save) {
    return std::string(1, game) + std::to_string(save % kPlayersEach);
}

// What the savers and the watcher share; it outlives a killed saver.
struct Shared {
    std::atomic<long> done[2];                // saves finished, per saver
    std::atomic<long> best[2][kPlayersEach];  // the last finished save of each player
    std::atomic<long> started[2];             // the save under way, per saver
    std::atomic<int> stop;
    std::atomic<int> running;         // set by a saver as it begins
    std::atomic<long> looks, broken;  // the watcher's
};

Shared* MakeShared() {
    void* page =
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        std::perror("mmap");
        std::exit(1);
    }
    return new (page) Shared{};
}

// Save i of game `g` records score i for its player i mod 5, so each player's best is the last
// save of theirs that landed. Runs until `count` saves or the stop flag.
int SaveLoop(Shared& shared, int g, long first, long count) {
    const char game = "AB"[g];
    shared.running.store(1);
    for (long i = first; i < count && shared.stop.load() == 0; ++i) {
        shared.started[g].store(i);
        try {
            hs::SaveHighscoreFile(hs::kFileName, hs::kTmpName, PlayerOf(game, i), std::int32_t(i));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "game %c, save %ld: %s\n", game, i, e.what());
            return 1;
        }
        shared.best[g][i % kPlayersEach].store(i);
        shared.done[g].store(i + 1);
    }
    return 0;
}

// Reads the table as a third game would, until told to stop.
pid_t Watch(Shared& shared, const fs::path& file) {
    return RunAs(geteuid(), [&] {
        while (shared.stop.load() == 0) {
            bool whole = false;
            Scores(ReadBytes(file), whole);
            shared.looks.fetch_add(1);
            if (!whole) {
                shared.broken.fetch_add(1);
            }
        }
        return 0;
    });
}

// A shared folder that both users may write, with a table both may write.
void MakeTable(const fs::path& dir) {
    fs::create_directory(dir);
    chmod(dir.c_str(), 0777);
    WriteBytes(dir / "hi.txt", "last,Ann\r\nAnn,30\r\n");
    chmod((dir / "hi.txt").c_str(), 0666);
}

// Every player of game g holds the score of the last save of theirs that finished, or of one
// cut short after it (up to `started`).
void ExpectScores(const std::map<std::string, long>& scores, const Shared& shared, int g,
                  long started) {
    const char game = "AB"[g];
    for (long p = 0; p < kPlayersEach && p < shared.done[g].load(); ++p) {
        const long last = shared.best[g][p].load();
        const auto found = scores.find(PlayerOf(game, p));
        const long got = found == scores.end() ? -1 : found->second;
        const bool cutShort = got > last && got <= started && got % kPlayersEach == p;
        Expect(got == last || cutShort, PlayerOf(game, p) + " holds " + std::to_string(got) +
                                            ", its last finished save was " + std::to_string(last));
    }
}

void TwoSaversInALoop(const fs::path& dir, uid_t second, long saves) {
    MakeTable(dir);
    Shared& shared = *MakeShared();
    const pid_t watcher = Watch(shared, dir / "hi.txt");
    pid_t savers[2];
    for (int g = 0; g < 2; ++g) {
        savers[g] = RunAs(g == 0 ? geteuid() : second, [&, g] {
            return chdir(dir.c_str()) == 0 ? SaveLoop(shared, g, 0, saves) : 3;
        });
    }
    for (int g = 0; g < 2; ++g) {
        Expect(ExitCodeOf(savers[g]) == 0, std::string("saver ") + "AB"[g] + " ended well");
    }
    shared.stop.store(1);
    ExitCodeOf(watcher);
    bool whole = false;
    const auto scores = Scores(ReadBytes(dir / "hi.txt"), whole);
    Expect(whole, "the table is whole at the end");
    Expect(scores.count("Ann") == 1 && scores.at("Ann") == 30, "Ann keeps 30");
    for (int g = 0; g < 2; ++g) {
        ExpectScores(scores, shared, g, -1);
    }
    std::printf(
        "two savers, %ld saves each: %ld and %ld landed; the watcher looked %ld times, "
        "found the table broken %ld times\n",
        saves, shared.done[0].load(), shared.done[1].load(), shared.looks.load(),
        shared.broken.load());
    Expect(shared.broken.load() == 0, "the table is never empty, missing or torn");
}

// Each round both players beat their best at the same moment.
void GamesEndingTogether(const fs::path& dir, uid_t second, int rounds) {
    MakeTable(dir);
    int lost = 0;
    for (int round = 0; round < rounds; ++round) {
        int gate[2];
        if (pipe(gate) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        pid_t games[2];
        for (int g = 0; g < 2; ++g) {
            games[g] = RunAs(g == 0 ? geteuid() : second, [&, g] {
                close(gate[1]);
                char go = 0;
                (void)!read(gate[0], &go, 1);  // both start when the gate closes
                if (chdir(dir.c_str()) != 0) {
                    return 3;
                }
                try {
                    hs::SaveHighscoreFile(hs::kFileName, hs::kTmpName, std::string(1, "AB"[g]),
                                          round + 1);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "round %d, game %c: %s\n", round, "AB"[g], e.what());
                    return 1;
                }
                return 0;
            });
        }
        close(gate[0]);
        close(gate[1]);
        for (pid_t game : games) {
            Expect(ExitCodeOf(game) == 0, "round " + std::to_string(round) + ": a game ended well");
        }
        bool whole = false;
        const auto scores = Scores(ReadBytes(dir / "hi.txt"), whole);
        for (char game : {'A', 'B'}) {
            const auto found = scores.find(std::string(1, game));
            if (found == scores.end() || found->second != round + 1) {
                ++lost;
            }
        }
        Expect(whole, "round " + std::to_string(round) + ": the table is whole");
    }
    std::printf("%d rounds of two games ending together: %d scores lost\n", rounds, lost);
    Expect(lost == 0, "no score is lost");
}

void OneOfTwoKilled(const fs::path& dir, int kills, unsigned seed) {
    MakeTable(dir);
    Shared& shared = *MakeShared();
    std::mt19937 random(seed);
    const pid_t watcher = Watch(shared, dir / "hi.txt");
    const pid_t steady = RunAs(
        geteuid(), [&] { return chdir(dir.c_str()) == 0 ? SaveLoop(shared, 1, 0, 1L << 40) : 3; });
    long next = 0;
    for (int k = 0; k < kills; ++k) {
        shared.started[0].store(next);
        const long from = next;
        shared.running.store(0);
        const pid_t victim = RunAs(geteuid(), [&] {
            return chdir(dir.c_str()) == 0 ? SaveLoop(shared, 0, from, 1L << 40) : 3;
        });
        // Killed somewhere within its first few saves, once it has begun.
        int status = 0;
        while (shared.running.load() == 0 && waitpid(victim, &status, WNOHANG) == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 15000)(random)));
        kill(victim, SIGKILL);
        ExitCodeOf(victim);
        // The next run goes on after the save that was cut short, so scores still rise.
        next = std::max(shared.done[0].load(), shared.started[0].load() + 1);
        bool whole = false;
        Scores(ReadBytes(dir / "hi.txt"), whole);
        Expect(whole, "after kill " + std::to_string(k) + " the table is whole");
    }
    shared.stop.store(1);
    Expect(ExitCodeOf(steady) == 0, "the steady saver ended well");
    ExitCodeOf(watcher);
    bool whole = false;
    const auto scores = Scores(ReadBytes(dir / "hi.txt"), whole);
    Expect(whole, "the table is whole at the end");
    ExpectScores(scores, shared, 1, -1);
    // The killed saver's players: the last finished save, or one cut short after it.
    ExpectScores(scores, shared, 0, next);
    std::printf(
        "%d kills of one saver beside another: %ld and %ld saves finished; the watcher "
        "looked %ld times, found the table broken %ld times\n",
        kills, shared.done[0].load(), shared.done[1].load(), shared.looks.load(),
        shared.broken.load());
    Expect(shared.broken.load() == 0, "the table is never empty, missing or torn");
}

}  // namespace

int main(int argc, char** argv) {
    const long saves = argc > 1 ? std::atol(argv[1]) : 300;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 50;
    const int kills = argc > 3 ? std::atoi(argv[3]) : 100;
    const unsigned seed = std::random_device{}();
    std::printf("seed %u\n", seed);
    // As root the second game is another user's, in a folder both may write.
    const uid_t second = geteuid() == 0 ? UnusedUser(61000) : geteuid();
    if (second == geteuid()) {
        std::printf("not root: both games are this user's\n");
    }
    Folder root("keldro-two-games");
    TwoSaversInALoop(root.path / "loop", second, saves);
    GamesEndingTogether(root.path / "together", second, rounds);
    OneOfTwoKilled(root.path / "kills", kills, seed);
    std::printf(failures == 0 ? "all held\n" : "%d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
