// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Keldro developers
// The game alone, with no window: drops, strikes, the clock and the arrows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "mainwindow/player_session.h"
#include "support/game_access.h"
#include "platform/random.h"

namespace {

// `session`, when given, is told the game's moves from the start.
TGame NewGame(TPlayerSession* session = nullptr) {
    TGame game;
    // The session is subscribed before game.NewGame(), so the report of the new game already
    // reaches it. Tests read session.ScoreSaved afterwards, which only follows the game if the
    // subscription holds from here on.
    if (session) {
        game.Subscribe(*session);
    }
    game.NewGame();
    return game;
}

// The blibs on the board in column c, bottom up, as "4 9".
std::string Shown(const TGame& game, int c) {
    std::string out;
    // Slots are read in rising k and a space goes only between two numbers. A blib numbered 0
    // gives "0" while an empty column gives "", so the two can be told apart.
    for (int k = 0; k < kSlotsPerColumn; ++k) {
        if (game.Shows(c, k)) {
            out += (out.empty() ? "" : " ") + std::to_string(game.Blibs()[c][k]);
        }
    }
    return out;
}

// One run of drops into a single column and what that column and the game must hold afterwards.
// `shown` is in the form Shown() returns, and `open` stands for the column's Available flag.
struct DropCase {
    const char* label;
    // Written straight into the game's state rather than earned by drops, so a case can begin one
    // strike away from closing.
    int strikesBefore;
    std::vector<int> values;
    int strikes;  // after the last drop
    std::int32_t total;
    std::string shown;
    bool open;
    std::int32_t score;
};

// The cases pin the rule around 20. Exactly 20 scores and empties the column: 4+4+4+4+4 or 9+9+2.
// Passing it is a strike (9+9+3 = 21), and so is a fifth blib that still leaves the total short
// (1+2+3+4+9 = 19). The third strike closes the column and leaves its total standing.
TEST(DropBlib, FollowsTheColumnRules) {
    const DropCase cases[] = {
        {"blibs below 20 stay", 0, {4, 9}, 0, 13, "4 9", true, 0},
        {"five 4s make 20 with the fifth", 0, {4, 4, 4, 4, 4}, 0, 0, "", true, 1},
        {"9, 9 and 2 score with three", 0, {9, 9, 2}, 0, 0, "", true, 1},
        {"9, 9 and 3 make 21: a strike", 0, {9, 9, 3}, 1, 0, "", true, 0},
        {"five short of 20 are a strike", 0, {1, 2, 3, 4, 9}, 1, 0, "", true, 0},
        {"a second strike", 1, {9, 9, 3}, 2, 0, "", true, 0},
        {"the third strike closes, keeping its total", 2, {9, 9, 5}, 3, 23, "", false, 0},
        {"five short of 20 close with 19 kept", 2, {1, 2, 3, 4, 9}, 3, 19, "", false, 0},
        {"a point keeps the strikes", 2, {9, 9, 2}, 2, 0, "", true, 1},
        {"blibs numbered 0 add nothing; the fifth is a strike", 0, {0, 0, 0, 0, 0}, 1, 0, "",
         true, 0},
        {"a column refills after it empties", 0, {9, 9, 2, 7}, 0, 7, "7", true, 1},
    };
    for (const DropCase& drop : cases) {
        SCOPED_TRACE(drop.label);
        TPlayerSession session;
        TGame game = NewGame(&session);
        // This has to follow NewGame(), which sets the strikes back to 0.
        StateOf(game).Strikes[2] = drop.strikesBefore;
        TDrop last{};
        for (int v : drop.values) {
            // Only the last drop's result is kept, so last.outcome describes the final blib of the
            // case and not the ones that led up to it.
            last = game.DropBlib(v, 2);
        }
        EXPECT_EQ(game.Strikes()[2], drop.strikes);
        EXPECT_EQ(last.outcome.strikes, drop.strikes);
        EXPECT_EQ(game.Columns()[2].Total, drop.total);
        EXPECT_EQ(Shown(game, 2), drop.shown);
        EXPECT_EQ(game.Columns()[2].Available, drop.open);
        // Four columns are open at the start and the case plays in one of them, so at most one can
        // be gone.
        EXPECT_EQ(game.ColumnsLeft(), drop.open ? 4 : 3);
        EXPECT_EQ(game.Score(), drop.score);
        // A fresh game has nothing to save and the flag is true; the first point clears it. The
        // cases with a score of 1 therefore expect false.
        EXPECT_EQ(session.ScoreSaved, drop.score == 0);
        EXPECT_FALSE(last.gameOver);
        // The drops all went to column index 2, so the three others must be as empty and
        // strike-free as NewGame() left them.
        for (int c : {0, 1, 3}) {
            EXPECT_EQ(Shown(game, c), "");
            EXPECT_EQ(game.Strikes()[c], 0);
        }
    }
}

TEST(DropBlib, StartsTheNextTurnAndMovesTheMarkerHiddenOrNot) {
    TGame game = NewGame();
    game.SetInterval(4000);
    // 300 is far from the interval of 4000, so the check below can tell a restarted turn from one
    // that simply ran on.
    StateOf(game).TimeLeft = 300;
    game.DropBlib(5, 3);
    EXPECT_EQ(game.TimeLeft(), 4000);
    EXPECT_EQ(game.MarkerColumn(), 3);
    EXPECT_FALSE(game.MarkerShown());  // before the first draw
    EXPECT_EQ(game.NextColumn(), 0);   // the drop itself chooses no column
}

// 9, 9 and 5 make 23: three times from no strike, a closed column.
TDrop Close(TGame& game, int c) {
    // The column must be open, empty and without strikes on entry. Each round of 9, 9 and 5 ends
    // in a strike that empties the column, except the third, which closes it with 23 left in it.
    TDrop last{};
    for (int strike = 0; strike < kStrikesToClose; ++strike) {
        for (int v : {9, 9, 5}) {
            last = game.DropBlib(v, c);
        }
    }
    // This is the result of the ninth drop, the one that closes the column, so a caller can read
    // outcome.closed and gameOver from it.
    return last;
}

// Columns are closed one after another, and the phase is checked after each of the first three, so
// the end of the game is tied to the fourth closing and not to an earlier one.
TEST(DropBlib, TheLastColumnClosedEndsTheGame) {
    TGame game = NewGame();
    game.StartOrPause();
    // 9+9+2 = 20 scores and empties column 0 again, which leaves it as Close() needs it and gives
    // the game a score that must outlast its end.
    game.DropBlib(9, 0);
    game.DropBlib(9, 0);
    game.DropBlib(2, 0);  // a point first
    for (int c = 0; c < 3; ++c) {
        Close(game, c);
        EXPECT_EQ(game.Phase(), TPhase::Running);
    }
    const TDrop last = Close(game, 3);
    EXPECT_TRUE(last.gameOver);
    EXPECT_TRUE(last.outcome.closed);
    EXPECT_EQ(game.Phase(), TPhase::Over);
    EXPECT_FALSE(game.ClockRuns());
    EXPECT_EQ(game.ColumnsLeft(), 0);
    // The closing drop starts a full turn like any other drop, even though the clock no longer
    // runs.
    EXPECT_EQ(game.TimeLeft(), game.Interval());
    EXPECT_EQ(game.Score(), 1);  // stays on display until New game
    for (int c = 0; c < kColumns; ++c) {
        // Arrow() returns an empty optional for a closed column, which is what EXPECT_FALSE reads
        // here.
        EXPECT_FALSE(game.Arrow(c)) << "column " << c + 1;
        EXPECT_EQ(game.Strikes()[c], 3);
        EXPECT_EQ(game.Columns()[c].Total, 23);
    }
}

// With an interval of 1000 a turn takes ten ticks of 100. The first shows 1000 and draws, the next
// eight only show the time, and the tenth shows 100 and drops the blib into the column drawn at
// the start.
TEST(Clock, ATurnShowsItsTimeDrawsOnceAndDropsIntoTheMarkedColumn) {
    // A fixed seed makes the draws, and with them the number of turns until the columns close, the
    // same on each run.
    Randomize(7);
    TGame game = NewGame();
    game.SetInterval(1000);
    game.StartOrPause();
    ASSERT_TRUE(game.ClockRuns());
    for (int turn = 0; turn < 50; ++turn) {
        std::vector<std::int32_t> shown;
        TTick tick = game.Tick();
        // These are ASSERTs because the rest of the turn builds on the draw: NextColumn() is used
        // as an index a few lines down.
        ASSERT_TRUE(tick.drawn);
        ASSERT_GE(game.NextValue(), 1);
        ASSERT_LE(game.NextValue(), 9);
        ASSERT_TRUE(game.Columns()[game.NextColumn()].Available);
        EXPECT_TRUE(game.MarkerShown());
        EXPECT_EQ(game.MarkerColumn(), game.NextColumn());
        // Taken at the draw and compared with the drop nine ticks later, so a number or column
        // that changed in mid-turn would be noticed.
        const int column = game.NextColumn(), value = game.NextValue();
        shown.push_back(*game.TimeShown());
        for (int i = 1; i < 10; ++i) {
            // Checked before the next tick overwrites the result, so an early drop in any of the
            // first nine ticks fails here.
            ASSERT_FALSE(tick.drop);
            tick = game.Tick();
            EXPECT_FALSE(tick.drawn);
            EXPECT_TRUE(tick.timeShown);
            shown.push_back(*game.TimeShown());
        }
        // Must be an ASSERT, since tick.drop is dereferenced right after it.
        ASSERT_TRUE(tick.drop) << "turn " << turn;
        EXPECT_EQ(tick.drop->column, column);
        EXPECT_EQ(tick.drop->value, value);
        EXPECT_EQ(shown, (std::vector<std::int32_t>{1000, 900, 800, 700, 600, 500, 400, 300, 200,
                                                    100}));
        // The run may end before 50 turns. Once the last column closes the clock has stopped and
        // there is no further turn to check, so the test leaves the loop here.
        if (tick.drop->gameOver) {
            EXPECT_FALSE(game.ClockRuns());
            return;
        }
    }
}

// Columns 0, 1 and 3 are closed first, so column index 2 is the only one a draw may name. Forty
// turns give a stray draw of a closed column many chances to show.
TEST(Clock, NeverDrawsAClosedColumn) {
    Randomize(11);
    TGame game = NewGame();
    for (int c : {0, 1, 3}) {
        Close(game, c);
    }
    game.StartOrPause();
    for (int turn = 0; turn < 40; ++turn) {
        // The drop at the end of the previous round began a new turn, so this single tick is a
        // first tick and draws.
        game.Tick();
        ASSERT_EQ(game.NextColumn(), 2);
        game.DropBlib(1, 2);  // ends the turn; five 1s strike, so the strikes go back
        // Without this, column 2 would collect a strike with every fifth 1 and close at the
        // fifteenth drop, leaving no column to draw.
        StateOf(game).Strikes[2] = 0;
    }
}

// The tick still reports a draw, but with no open column there is nothing to mark or drop, and the
// phase returns to Over instead of staying Running.
TEST(Clock, AClockStartedWithNoColumnLeftStopsAtItsDraw) {
    TGame game = NewGame();
    for (int c = 0; c < kColumns; ++c) {
        Close(game, c);
    }
    game.StartOrPause();  // only possible by hand: the button is disabled
    const TTick tick = game.Tick();
    EXPECT_TRUE(tick.drawn);
    EXPECT_FALSE(tick.drop);
    EXPECT_EQ(game.Phase(), TPhase::Over);
    EXPECT_FALSE(game.MarkerShown());
}

TEST(Phases, StartPauseResumeAndNewGame) {
    TGame game = NewGame();
    EXPECT_EQ(game.Phase(), TPhase::SetUp);
    // An odd remainder put in by hand, so that the full interval seen after the start must come
    // from the start itself.
    StateOf(game).TimeLeft = 700;
    game.StartOrPause();
    EXPECT_EQ(game.Phase(), TPhase::Running);
    EXPECT_EQ(game.TimeLeft(), game.Interval());  // a start is a full turn
    // One tick takes time off the turn, so the pause happens in mid-turn.
    game.Tick();
    game.StartOrPause();
    EXPECT_EQ(game.Phase(), TPhase::Paused);
    const std::int32_t left = game.TimeLeft();
    game.StartOrPause();
    EXPECT_EQ(game.Phase(), TPhase::Running);
    EXPECT_EQ(game.TimeLeft(), game.Interval());  // so is a resume
    // Guards the check above it: had the paused game already held a full interval, the resume
    // would have proved nothing.
    EXPECT_NE(left, game.TimeLeft());
}

// The board is brought into a mixed state first: a point from column 1, a blib lying in column 0,
// two strikes on column 3 and column 2 closed. Each thing that NewGame() has to clear is thus
// really there to be cleared.
TEST(Phases, NewGameEmptiesTheBoardAndLeavesTheDrawAlone) {
    Randomize(3);
    TPlayerSession session;
    TGame game = NewGame(&session);
    game.StartOrPause();
    game.Tick();
    game.DropBlib(9, 1);
    game.DropBlib(9, 1);
    game.DropBlib(2, 1);
    game.DropBlib(8, 0);
    StateOf(game).Strikes[3] = 2;
    Close(game, 2);
    // A copy, because the fields below are compared with their values from before the call on the
    // same object.
    const TGame before = game;
    game.NewGame();
    EXPECT_EQ(game.Phase(), TPhase::SetUp);
    EXPECT_EQ(game.Score(), 0);
    // The point scored in column 1 had cleared this flag; with the score back at 0 there is again
    // nothing to save.
    EXPECT_TRUE(session.ScoreSaved);
    EXPECT_EQ(game.ColumnsLeft(), 4);
    for (int c = 0; c < kColumns; ++c) {
        EXPECT_EQ(Shown(game, c), "");
        EXPECT_EQ(game.Strikes()[c], 0);
        EXPECT_TRUE(game.Columns()[c].Available);
        EXPECT_EQ(game.Columns()[c].Total, 0);
    }
    // From here on nothing may have changed: the number and column drawn, the marker, the time and
    // the interval all carry over into the new game.
    EXPECT_EQ(game.NextValue(), before.NextValue());
    EXPECT_EQ(game.NextColumn(), before.NextColumn());
    EXPECT_EQ(game.MarkerColumn(), before.MarkerColumn());
    EXPECT_EQ(game.MarkerShown(), before.MarkerShown());
    EXPECT_EQ(game.TimeShown(), before.TimeShown());
    EXPECT_EQ(game.TimeLeft(), before.TimeLeft());
    EXPECT_EQ(game.Interval(), before.Interval());
}

TEST(Arrows, DropTheBlibOnDisplayIntoAnOpenColumnOnly) {
    TGame game = NewGame();
    // Before the first draw: a blib numbered 0, the marker moved but hidden.
    const std::optional<TDrop> first = game.Arrow(2);
    // The optional is dereferenced next, so the test must stop here if the arrow dropped nothing.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value, 0);
    EXPECT_EQ(Shown(game, 2), "0");
    EXPECT_EQ(game.NextColumn(), 2);
    EXPECT_EQ(game.MarkerColumn(), 2);
    EXPECT_FALSE(game.MarkerShown());

    // Paused, every arrow drops one more of the number on display.
    StateOf(game).NextValue = 6;
    // The number on display stays after a drop, so the second arrow drops another 6 and the column
    // shows "6 6".
    game.Arrow(1);
    game.Arrow(1);
    EXPECT_EQ(Shown(game, 1), "6 6");

    // An arrow over a closed column does nothing.
    Close(game, 3);
    // Close() left the marker on column 3, the very column tried next. This arrow moves it to
    // column 0, so a wrong move to column 3 becomes visible.
    game.Arrow(0);
    const TGame before = game;
    EXPECT_FALSE(game.Arrow(3));
    EXPECT_EQ(game.NextColumn(), before.NextColumn());
    EXPECT_EQ(game.MarkerColumn(), before.MarkerColumn());
    EXPECT_EQ(game.TimeLeft(), before.TimeLeft());
}

// Each report as a line, with what the game holds when it is told: a listener reads the rest
// from the game, so the move must be whole by then.
class Recorder : public TGameListener {
public:
    // The game is held by reference and read at the time of each report, so the recorder must be
    // built on the same object that makes the moves and must not outlive it.
    explicit Recorder(const TGame& game) : game_(game) {}
    std::vector<std::string> lines;

    void OnNewGame() override {
        lines.push_back("new game: score " + std::to_string(game_.Score()) + ", " +
                        std::to_string(game_.ColumnsLeft()) + " columns");
    }
    void OnPhase() override { lines.push_back("phase " + Phase()); }
    void OnInterval() override { lines.push_back("interval " + std::to_string(game_.Interval())); }
    // Dereferences the optional without a check: it relies on a time being on display whenever
    // OnTime is reported.
    void OnTime() override { lines.push_back("time " + std::to_string(*game_.TimeShown())); }
    // When the draw finds no open column the clock has stopped by the time of the report, and the
    // line gives the phase instead of a column: "draw 1, over" and not "draw 1 to 1".
    void OnDraw() override {
        lines.push_back("draw " + std::to_string(game_.NextValue()) +
                        (game_.ClockRuns() ? " to " + std::to_string(game_.NextColumn() + 1)
                                           : ", " + Phase()));
    }
    // Columns are written counting from 1, but the slot as the outcome gives it. The slots run
    // through the columns five at a time: the first blib in column index 2 lies in slot 2*5+1 =
    // 11, the second in column index 3 in slot 17.
    void OnDrop(const TDrop& drop) override {
        const DropOutcome& o = drop.outcome;
        std::string line = "drop " + std::to_string(drop.value) + " into " +
                           std::to_string(drop.column + 1) + ": slot " +
                           std::to_string(o.slot) + ", total " +
                           std::to_string(game_.Columns()[drop.column].Total);
        // The order of the tests decides the word. Closed goes before a point, and an emptying
        // that neither closed nor scored is a strike; a blib that stays adds nothing.
        line += o.closed ? ", closed" : o.scored ? ", point" : o.emptied ? ", strike" : "";
        line += ", strikes " + std::to_string(game_.Strikes()[drop.column]) + ", score " +
                std::to_string(game_.Score()) + ", marker " +
                std::to_string(game_.MarkerColumn() + 1) + ", time " +
                std::to_string(game_.TimeLeft());
        if (drop.gameOver) {
            line += ", last column";
        }
        lines.push_back(line);
    }
    void OnMarker() override {
        lines.push_back("marker " + std::to_string(game_.MarkerColumn() + 1) + ", next to " +
                        std::to_string(game_.NextColumn() + 1));
    }
    void OnGameOver() override { lines.push_back("game over: " + Phase()); }

private:
    std::string Phase() const {
        // There is no default case, so a compiler that warns about unhandled enumerators can point
        // here when a phase is added. Over leaves the switch, so the function ends in a return.
        switch (game_.Phase()) {
            case TPhase::SetUp:
                return "set up";
            case TPhase::Running:
                return "running";
            case TPhase::Paused:
                return "paused";
            case TPhase::Over:
                break;
        }
        return "over";
    }
    const TGame& game_;
};

// `before` brings the game into position, `move` is what gets recorded, and `reports` lists the
// expected lines in the order they must arrive.
struct ReportCase {
    const char* label;
    std::function<void(TGame&)> before;  // not recorded
    std::function<void(TGame&)> move;
    std::vector<std::string> reports;
};

TEST(Reports, EachMoveTellsWhatItChangedOnceItIsWhole) {
    const auto none = [](TGame&) {};
    const auto running = [](TGame& game) { game.StartOrPause(); };
    const ReportCase cases[] = {
        {"a blib that stays", none, [](TGame& g) { g.DropBlib(4, 2); },
         {"drop 4 into 3: slot 11, total 4, strikes 0, score 0, marker 3, time 2000"}},
        {"a point", none,
         [](TGame& g) {
             // DropBlib takes numbers above 9 as well, so 9 and 11 reach 20 in two drops.
             g.DropBlib(9, 0);
             g.DropBlib(11, 0);
         },
         {"drop 9 into 1: slot 1, total 9, strikes 0, score 0, marker 1, time 2000",
          "drop 11 into 1: slot 2, total 0, point, strikes 0, score 1, marker 1, time 2000"}},
        {"a strike", [](TGame& g) { g.DropBlib(9, 3); }, [](TGame& g) { g.DropBlib(12, 3); },
         {"drop 12 into 4: slot 17, total 0, strike, strikes 1, score 0, marker 4, time 2000"}},
        {"a closed column keeps its total",
         [](TGame& g) {
             StateOf(g).Strikes[1] = 2;
             g.DropBlib(9, 1);
         },
         [](TGame& g) { g.DropBlib(12, 1); },
         {"drop 12 into 2: slot 7, total 21, closed, strikes 3, score 0, marker 2, time 2000"}},
        {"the last column closed ends the game",
         [](TGame& g) {
             g.StartOrPause();
             // With two strikes on each column a single 21 passes 20 and closes it. Three columns
             // close here, which leaves the last for the recorded move.
             StateOf(g).Strikes.fill(2);
             for (int c = 0; c < 3; ++c) {
                 g.DropBlib(21, c);
             }
         },
         [](TGame& g) { g.DropBlib(21, 3); },
         {"drop 21 into 4: slot 16, total 21, closed, strikes 3, score 0, marker 4, time 2000, "
          "last column",
          "game over: over"}},
        {"an arrow over a closed column tells nothing",
         [](TGame& g) {
             StateOf(g).Strikes[0] = 2;
             g.DropBlib(21, 0);
         },
         [](TGame& g) { g.Arrow(0); }, {}},
        {"start, pause and resume", none,
         [](TGame& g) {
             g.StartOrPause();
             g.StartOrPause();
             g.StartOrPause();
         },
         {"phase running", "phase paused", "phase running"}},
        {"a new game", [](TGame& g) { g.DropBlib(9, 0); g.DropBlib(11, 0); },
         [](TGame& g) { g.NewGame(); }, {"new game: score 0, 4 columns"}},
        {"the turn's length", none, [](TGame& g) { g.SetInterval(1000); }, {"interval 1000"}},
        {"a turn's first tick shows its time and draws", running, [](TGame& g) { g.Tick(); },
         {"time 2000", "draw 1 to 1"}},
        {"a tick within the turn shows its time only", [](TGame& g) { g.StartOrPause(); g.Tick(); },
         [](TGame& g) { g.Tick(); }, {"time 1900"}},
        {"the turn's last tick drops into the marked column",
         [](TGame& g) {
             g.SetInterval(1000);
             g.StartOrPause();
             // At 1000 a turn has ten ticks. Nine are spent here, the first of them drawing 1 for
             // column 1, so the recorded tick is the one that shows 100 and drops.
             for (int i = 0; i < 9; ++i) {
                 g.Tick();
             }
         },
         [](TGame& g) { g.Tick(); },
         {"time 100", "drop 1 into 1: slot 1, total 1, strikes 0, score 0, marker 1, time 1000"}},
        {"a steered game draws into the column chosen", none,
         [](TGame& g) {
             // The chooser returns a column index, so 2 appears as column 3 in the line. It
             // replaces only the column: the number is still the 1 that the seed gives.
             g.SteerDraws([](const TGame&) { return 2; });
             g.StartOrPause();
             g.Tick();
         },
         {"phase running", "time 2000", "draw 1 to 3"}},
        {"a choice of none leaves the drawn column", none,
         [](TGame& g) {
             g.SteerDraws([](const TGame&) { return -1; });
             g.StartOrPause();
             g.Tick();
         },
         {"phase running", "time 2000", "draw 1 to 1"}},
        {"steering a running game moves the blib on display", [](TGame& g) {
             // The blib is already on display when the chooser is set, so the marker moves at once
             // and OnMarker is reported without a new draw.
             g.StartOrPause();
             g.Tick();
         },
         [](TGame& g) { g.SteerDraws([](const TGame&) { return 3; }); },
         {"marker 4, next to 4"}},
        {"steering stopped draws as the generator does",
         [](TGame& g) { g.SteerDraws([](const TGame&) { return 3; }); },
         [](TGame& g) {
             g.SteerDraws(nullptr);
             g.StartOrPause();
             g.Tick();
         },
         {"phase running", "time 2000", "draw 1 to 1"}},
        {"a clock started with no column left draws and stops",
         [](TGame& g) {
             StateOf(g).Strikes.fill(2);
             for (int c = 0; c < kColumns; ++c) {
                 g.DropBlib(21, c);
             }
             g.StartOrPause();
         },
         [](TGame& g) { g.Tick(); }, {"time 2000", "draw 1, over"}},
    };
    for (const ReportCase& report : cases) {
        SCOPED_TRACE(report.label);
        Randomize(7);  // the first draw is a 1 into column 1
        TGame game = NewGame();
        report.before(game);
        Recorder recorder(game);
        // Subscribing after `before` has run keeps the set-up moves out of the lines.
        game.Subscribe(recorder);
        report.move(game);
        EXPECT_EQ(recorder.lines, report.reports);
    }
}

// Every listener hears every report, in the order they subscribed.
TEST(Reports, GoToEachListenerInTheOrderItSubscribed) {
    // Overrides just the two reports it needs; the listener's other reports have default bodies,
    // or this struct could not be created.
    struct Order : TGameListener {
        Order(std::vector<std::string>& heard, std::string name) : heard(heard), name(name) {}
        void OnDrop(const TDrop&) override { heard.push_back(name + " drop"); }
        void OnGameOver() override { heard.push_back(name + " over"); }
        // Both listeners write into the same vector, which is what makes the order between them
        // visible.
        std::vector<std::string>& heard;
        std::string name;
    };
    std::vector<std::string> heard;
    // Declared before the game, so they are destroyed after it and the game does not outlast its
    // listeners.
    Order first(heard, "first"), second(heard, "second");
    TGame game = NewGame();
    game.Subscribe(first);
    game.Subscribe(second);
    StateOf(game).Strikes.fill(2);
    for (int c = 0; c < kColumns; ++c) {
        game.DropBlib(21, c);
    }
    // Four drops heard by two listeners make 8 lines, and the end of the game adds 2.
    EXPECT_EQ(heard.size(), 10u);
    // The final drop goes to both listeners before either hears that the game is over.
    EXPECT_EQ(std::vector<std::string>(heard.end() - 4, heard.end()),
              (std::vector<std::string>{"first drop", "second drop", "first over", "second over"}));
}

}  // namespace
