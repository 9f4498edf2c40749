// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The strategy's mean points per game over seeded games of the game's own model, beside a player
// that drops at random and a greedy one, on the same seeds; and the strategy's time a move.
// Usage: bench_strategy [GAMES [FIRST]]   (default 10000 games seeded FIRST, FIRST + 1 ...; FIRST
// 1). Its last line, the sums, lets bench/run.sh add up runs over parts of the seed list.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

#include "game/game.h"
#include "game/strategy.h"
#include "platform/random.h"

using Clock = std::chrono::steady_clock;

namespace {

struct Played {
    long long points = 0;
    long long moves = 0;
    double seconds = 0;  // in the player alone
    double slowest = 0;  // its slowest move
};

using Player = std::function<int(const TGame&, std::mt19937&)>;

// One game as the window plays it: the clock's tick draws, the player's arrow drops.
void Play(std::uint32_t seed, const Player& player, Played& played) {
    Randomize(seed);
    // The random player's own draws, apart from the game's, so that all three see the same
    // blibs for as long as they make the same moves.
    std::mt19937 own(seed);
    TGame game;
    game.NewGame();
    game.StartOrPause();
    while (game.Phase() != TPhase::Over) {
        game.Tick();
        if (game.Phase() == TPhase::Over) {
            break;
        }
        const auto start = Clock::now();
        const int c = player(game, own);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        played.seconds += took;
        played.slowest = std::max(played.slowest, took);
        if (!game.Arrow(c)) {
            std::fprintf(stderr, "bench: a player chose closed column %d\n", c);
            std::exit(1);
        }
        ++played.moves;
    }
    played.points += game.Score();
}

int Strategy(const TGame& game, std::mt19937&) {
    return ChooseColumn(ViewOf(game));
}

int AtRandom(const TGame& game, std::mt19937& own) {
    int c;
    do {
        c = int(own() % kColumns);
    } while (!game.Columns()[c].Available);
    return c;
}

// Exactly 20 if possible, else the fullest column that stays under 20, else the first open one.
int Greedy(const TGame& game, std::mt19937&) {
    int fullest = -1;
    int first = -1;
    for (int c = 0; c < kColumns; ++c) {
        if (!game.Columns()[c].Available) {
            continue;
        }
        const int total = game.Columns()[c].Total + game.NextValue();
        if (total == kTarget) {
            return c;
        }
        if (first < 0) {
            first = c;
        }
        if (total < kTarget && game.Columns()[c].Count < kSlotsPerColumn - 1 &&
            (fullest < 0 || game.Columns()[c].Total > game.Columns()[fullest].Total)) {
            fullest = c;
        }
    }
    return fullest >= 0 ? fullest : first;
}

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int first = argc > 2 ? std::atoi(argv[2]) : 1;
    if (games <= 0 || first < 0) {
        std::fprintf(stderr, "usage: bench_strategy [GAMES [FIRST]]\n");
        return 2;
    }
    // The table is built at the first move; it is counted apart from the moves.
    const auto start = Clock::now();
    ChooseColumn(TBoardView{});
    const double setUp = std::chrono::duration<double>(Clock::now() - start).count();

    Played strategy, random, greedy;
    for (int i = first; i < first + games; ++i) {
        Play(std::uint32_t(i), Strategy, strategy);
        Play(std::uint32_t(i), AtRandom, random);
        Play(std::uint32_t(i), Greedy, greedy);
    }
    std::printf("strategy: mean %.2f points over %d seeded games, %.1f us a move\n",
                double(strategy.points) / games, games,
                1e6 * strategy.seconds / double(strategy.moves));
    std::printf("random: mean %.2f points over %d seeded games\n", double(random.points) / games,
                games);
    std::printf("greedy: mean %.2f points over %d seeded games\n", double(greedy.points) / games,
                games);
    std::printf("(the strategy's table: %.1f ms, once; %.1f moves a game; slowest move %.0f us)\n",
                1e3 * setUp, double(strategy.moves) / games, 1e6 * strategy.slowest);
    std::printf(
        "sums: %d games, strategy %lld points %lld moves %.6f s, random %lld, greedy %lld, "
        "slowest %.6f s\n",
        games, strategy.points, strategy.moves, strategy.seconds, random.points, greedy.points,
        strategy.slowest);
    return 0;
}
