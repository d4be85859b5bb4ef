// The economy's time series (--balance-csv) and the bot's styles, read back from real runs: the
// documented columns, sums that add up to the summary line, styles that play as named, seeds that
// repeat a run, and the frozen economy that ends one.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GondolaRun.h"
#include "support/TempDir.h"

namespace {

// The columns as the README documents them.
const std::vector<std::string> documentedColumns = {
    "time",     "building",     "won",      "event",       "section",     "floor",      "amount",
    "money",    "player_level", "xp",       "speed_level", "money_level", "unit_level", "floors_paid",
    "income",   "spent",        "bonus",    "purchases",   "levelups",    "taps",       "sections",
    "painters", "working",      "progress", "cheapest",    "state"};

// One run's CSV in memory. Rows are keyed by column name, so the checks don't depend on column
// order, and values stay text so they can be compared with the summary line character for
// character; Number converts where arithmetic is needed.
struct Csv {
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;

    // A column missing from the row makes at() throw, and text that is not a number makes stod
    // throw, so a malformed row ends the test instead of counting as 0. The row index itself is
    // unchecked.
    double Number(std::size_t row, const std::string& column) const { return std::stod(rows[row].at(column)); }
    // Needs at least one row: back() on an empty vector is undefined. The tests assert something
    // that an empty file fails before they call this.
    const std::map<std::string, std::string>& Last() const { return rows.back(); }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& r : rows) n += r.at("event") == event;
        return n;
    }
    // Keeps the order of the rows, which the "painters" style relies on when it looks at the first
    // two purchases.
    std::vector<std::string> Purchases() const {
        std::vector<std::string> out;
        for (const auto& r : rows)
            if (r.at("event") == "speed" || r.at("event") == "income" || r.at("event") == "painter")
                out.push_back(r.at("event"));
        return out;
    }
    // Game seconds in Play: from the first "start" row to the last row.
    double PlaySeconds() const {
        // Without a "start" row the result is 0.0, and with rows at 12, 15 and 60 seconds where
        // the second is "start" it is 45. Callers that divide by it must rule out 0 first.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].at("event") == "start") return Number(rows.size() - 1, "time") - Number(i, "time");
        return 0.0;
    }
};

// Plain splitting with no quoting. "a,,b" gives three fields, the middle one empty, but "a," gives
// one, because getline finds nothing after the last comma; a row with an empty last column
// therefore comes out one field short.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) out.push_back(field);
    return out;
}

Csv ReadCsv(const std::string& path) {
    Csv csv;
    std::ifstream in(path);
    std::string line;
    // A missing or empty file leaves the header and the rows empty, which then fails the caller's
    // own assertion on the header or on a row count.
    if (!std::getline(in, line)) return csv;
    csv.header = Split(line);
    while (std::getline(in, line)) {
        std::vector<std::string> fields = Split(line);
        // EXPECT records the mismatch and reading goes on; the loop below pairs up as many fields
        // as both sides have, so it stays within both vectors.
        EXPECT_EQ(fields.size(), csv.header.size()) << line;
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < fields.size() && i < csv.header.size(); ++i) row[csv.header[i]] = fields[i];
        csv.rows.push_back(std::move(row));
    }
    return csv;
}

// The name gives the run its own data folder and its own file beside it: "a" uses a/ and a.csv.
// Runs within one test thus share no saved progress, which would otherwise change where the next
// one starts.
GondolaResult Play(const TempDir& dir, const std::string& name, std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--data-dir", dir.File(name), "--balance-csv",
                                     dir.File(name + ".csv")};
    args.insert(args.end(), more.begin(), more.end());
    return RunGondola(args);
}

}  // namespace

TEST(BalanceCsvTest, ARunsRowsHaveTheDocumentedColumnsAndAddUpToItsSummary) {
    TempDir dir;
    GondolaResult run = Play(dir, "won", {"--autoplay", "--seed", "7", "--levels", "1", "--seconds", "900"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.summary["levels_won"], "1");
    Csv csv = ReadCsv(dir.File("won.csv"));
    ASSERT_EQ(csv.header, documentedColumns);
    // Also guards Last() and the size() - 1 below, which would wrap round on an empty file.
    ASSERT_GT(csv.rows.size(), 50u);

    // The last row is the state the summary reports, written the same way.
    const auto& end = csv.Last();
    EXPECT_EQ(end.at("event"), "end");
    const std::vector<std::pair<std::string, std::string>> same = {{"won", "levels_won"},
                                                                   {"building", "building"},
                                                                   {"money", "money"},
                                                                   {"player_level", "player_level"},
                                                                   {"speed_level", "speed_level"},
                                                                   {"money_level", "money_level"},
                                                                   {"unit_level", "unit_level"},
                                                                   {"xp", "xp"}};
    // Compared as text, so the two outputs must also agree on number formatting, not just on
    // value.
    for (const auto& [column, key] : same) EXPECT_EQ(end.at(column), run.summary[key]) << column;

    // Every payment, purchase and bonus has its row, and the sums carry them all: the money at the end
    // is the starting thousand plus what came in minus what went out.
    std::map<std::string, double> amounts;
    double lastTime = 0.0;
    for (std::size_t i = 0; i < csv.rows.size(); ++i) {
        // Reads an amount from each row, ticks and "start" included, so that column must hold a
        // number even where no money moves.
        amounts[csv.rows[i].at("event")] += csv.Number(i, "amount");
        EXPECT_GE(csv.Number(i, "time"), lastTime) << "row " << i;
        lastTime = csv.Number(i, "time");
    }
    const std::size_t last = csv.rows.size() - 1;
    // The last row's income, spent and bonus are running totals, checked here against the sums of
    // the single rows. An event that did not occur reads as 0 from the map. The small tolerance
    // absorbs rounding in the printed values.
    EXPECT_NEAR(amounts["floor"], csv.Number(last, "income"), 0.05);
    EXPECT_NEAR(amounts["speed"] + amounts["income"] + amounts["painter"], csv.Number(last, "spent"), 0.05);
    EXPECT_NEAR(amounts["levelup"], csv.Number(last, "bonus"), 0.05);
    EXPECT_EQ(csv.Count("floor"), csv.Number(last, "floors_paid"));
    EXPECT_EQ(static_cast<int>(csv.Purchases().size()), csv.Number(last, "purchases"));
    EXPECT_EQ(csv.Count("levelup"), csv.Number(last, "levelups"));
    // The player starts at level 1, so three "levelup" rows go with level 4.
    EXPECT_EQ(csv.Count("levelup"), run.Number("player_level") - 1);
    // For example, 500 of income, 300 spent and 50 of bonus must leave 1000 + 500 - 300 + 50 =
    // 1250.
    EXPECT_NEAR(1000.0 + csv.Number(last, "income") - csv.Number(last, "spent") + csv.Number(last, "bonus"),
                run.Number("money"), 0.5);
    EXPECT_EQ(csv.Count("start"), 1);  // the run stops on the win, before the next building
    EXPECT_EQ(csv.Count("won"), 1);
    // About one tick a second of the run.
    EXPECT_NEAR(csv.Count("tick"), lastTime, 0.05 * lastTime + 5);
}

TEST(BalanceCsvTest, EachStylePlaysAsItsNameSays) {
    struct Case {
        std::string style;
        std::function<void(const Csv&)> check;
    };
    // Taps per second of play: 55 taps in 50 seconds is 1.1, inside the 0.65 to 1.35 allowed for
    // "current" and well short of "tapper".
    auto taps = [](const Csv& c) { return c.Number(c.rows.size() - 1, "taps") / c.PlaySeconds(); };
    auto bought = [](const Csv& c, const std::string& what) {
        int n = 0;
        for (const std::string& p : c.Purchases()) n += p == what;
        return n;
    };
    const std::vector<Case> cases = {
        {"current", [&](const Csv& c) { EXPECT_NEAR(taps(c), 1.0, 0.35); }},
        {"idle",
         [&](const Csv& c) {
             EXPECT_EQ(c.Last().at("taps"), "0");
             EXPECT_GT(c.Purchases().size(), 3u);
         }},
        {"tapper", [&](const Csv& c) { EXPECT_GT(taps(c), 3.0); }},
        {"speed",
         [&](const Csv& c) {
             EXPECT_GE(bought(c, "speed"), 3);
             EXPECT_EQ(bought(c, "income") + bought(c, "painter"), 0);
         }},
        {"income",
         [&](const Csv& c) {
             EXPECT_GE(bought(c, "income"), 3);
             EXPECT_EQ(bought(c, "speed") + bought(c, "painter"), 0);
         }},
        {"painters",
         [&](const Csv& c) {
             const std::vector<std::string> p = c.Purchases();
             // Guards the two indexes below. A failed ASSERT here leaves just this lambda, so the
             // loop still goes on to the next style, unlike the ASSERTs in the loop body, which
             // end the test.
             ASSERT_GE(p.size(), 2u);
             EXPECT_EQ(p[0], "painter");
             EXPECT_EQ(p[1], "painter");
         }},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        GondolaResult run = Play(dir, c.style, {"--bot-style", c.style, "--seconds", "60"});
        ASSERT_EQ(run.status, 0) << run.err;
        Csv csv = ReadCsv(dir.File(c.style + ".csv"));
        ASSERT_EQ(csv.header, documentedColumns);
        // Shows that most of the 60 seconds were really played, and keeps taps() from dividing by
        // zero and Last() from meeting an empty file.
        ASSERT_GT(csv.PlaySeconds(), 40.0);
        c.check(csv);
    }
}

TEST(BalanceCsvTest, ASeedRepeatsARunExactlyAndAnotherSeedTapsElsewhere) {
    TempDir dir;
    for (const char* name : {"a", "b"})
        ASSERT_EQ(Play(dir, name, {"--bot-style", "tapper", "--seed", "11", "--seconds", "30"}).status, 0);
    ASSERT_EQ(Play(dir, "c", {"--bot-style", "tapper", "--seed", "12", "--seconds", "30"}).status, 0);
    const std::string a = ReadBytes(dir.File("a.csv"));
    // Two empty reads would compare equal and prove nothing about the seed.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, ReadBytes(dir.File("b.csv")));
    EXPECT_NE(a, ReadBytes(dir.File("c.csv")));
}

TEST(BalanceCsvTest, ASpeedOnlyPlayerFreezesTheFirstBuildingAndTheBotStops) {
    // Every coin goes to speed; when the one painter's column is done the money is short of a second
    // painter, nothing else is bought and no level-up is due: nothing can ever change again.
    TempDir dir;
    GondolaResult run = Play(dir, "speed", {"--bot-style", "speed", "--seconds", "1200"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(
        run.Logged("W [BOT] Nothing can change any more: no painter is painting, nothing is affordable and "
                   "no level-up is due. Stopping."));
    EXPECT_EQ(run.summary["levels_won"], "0");
    Csv csv = ReadCsv(dir.File("speed.csv"));
    // Besides checking that the freeze is reported once, this ensures there is a last row to
    // index.
    ASSERT_EQ(csv.Count("frozen"), 1);
    const std::size_t last = csv.rows.size() - 1;
    // Ending before the 1200 second limit shows that the bot stopped the run, not the clock.
    EXPECT_LT(csv.Number(last, "time"), 1200.0);
    // This and the next checks restate the logged reasons in numbers: nobody is painting, a
    // painter could still be added but the money is below the cheapest purchase, and xp is short
    // of the 1.0 that a level-up takes.
    EXPECT_EQ(csv.Number(last, "working"), 0);
    EXPECT_LT(csv.Number(last, "painters"), csv.Number(last, "sections"));
    EXPECT_LT(csv.Number(last, "money"), csv.Number(last, "cheapest"));
    EXPECT_LT(csv.Number(last, "xp"), 1.0);
}

TEST(BalanceCsvTest, AFileThatCannotBeWrittenExitsWithTwoBeforeTheRun) {
    TempDir dir;
    // Calls RunGondola directly because Play puts the CSV straight into the temporary folder,
    // while this path needs parent folders that do not exist.
    GondolaResult run = RunGondola({"--headless", "--data-dir", dir.Path(), "--autoplay", "--frames", "10",
                                    "--balance-csv", dir.File("missing/folder/run.csv")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("gondola: cannot write the balance CSV '" + dir.File("missing/folder/run.csv") + "'"),
              std::string::npos)
        << run.err;
}
