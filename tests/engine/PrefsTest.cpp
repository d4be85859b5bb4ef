// Tests of the preference store: typed values, persistence, batching into one transaction, and
// recovery from damaged, unusable or failing files and from a kill in the middle of a write.
#include "engine/Prefs.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include "support/BrowserBuild.h"
#ifndef __EMSCRIPTEN__
#include <sys/mount.h>
#endif
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Portable.h"
#include "engine/prefs/MemoryStorage.h"
#include "support/OrdinaryUser.h"
#include "support/TempDir.h"
#include "support/TempPrefs.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

// Tests count these to prove that a problem was reported exactly once. The prefix must stand at
// the start of the message, so errors logged by other parts of the engine do not disturb the
// count.
std::vector<std::string> PrefsErrors(const LogCapture& log) {
    std::vector<std::string> errors;
    for (const std::string& m : log.Messages(LogLevel::Error))
        if (m.rfind("[PREFS] ", 0) == 0) errors.push_back(m);
    return errors;
}

// Binary mode keeps every byte as it is on disk, which the byte-for-byte comparisons need. A file
// that cannot be opened gives an empty string, not a failure.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second connection to the file, seeing what another process would see on disk.
class RawDb {
public:
    // Read-only by default, so that looking at a store cannot change it; tests that plant rows or
    // hold locks pass write flags. SQLite hands back a handle even when opening fails, which is
    // why the message can be read from it and the destructor can close it.
    explicit RawDb(const std::string& path, int flags = SQLITE_OPEN_READONLY) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "raw open failed: " << sqlite3_errmsg(db_);
        }
    }
    ~RawDb() { sqlite3_close(db_); }

    // The first column of the first row as text, or nothing on an error or no row.
    std::optional<std::string> Query(const std::string& sql) {
        // Starting from null lets the finalize below run on every path, since finalizing a null
        // statement does nothing.
        sqlite3_stmt* stmt = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            // An SQL NULL becomes an empty string, so an empty optional is left to mean an error
            // or no row. The text belongs to the statement and has to be copied before the
            // finalize.
            result = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(stmt);
        return result;
    }
    // Runs all statements in the text, one after another. SQLite allocates the error message, so
    // it is released with sqlite3_free, which accepts null when there was no error.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << error;
        sqlite3_free(error);
    }
    // A failed query counts as -1, which cannot be confused with the 0 of an empty table.
    int Count() { return std::stoi(Query("SELECT count(*) FROM prefs").value_or("-1")); }

private:
    sqlite3* db_ = nullptr;
};

// A store in a file full of short-lived keys, many pages long.
void WriteLargeStore(const std::string& path) {
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    // 400 rows of 208 bytes of key and text come to more than 80,000 bytes. The damage cases rely
    // on this size when they halve the file or overwrite bytes past the first 12,000.
    for (int i = 0; i < 400; ++i) prefs.SetString(fmt::format("key:{:04}", i), std::string(200, char('a' + i % 26)));
    prefs.Close();
}

// Gives the path of a store set aside as corrupt, or an empty string if there is none. The -wal
// and -shm files that may have moved with it are passed over, because callers compare the result
// with the bytes of the main file.
std::string FindAside(const std::string& folder, const std::string& fileName) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(fileName + ".corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            return entry.path().string();
    }
    return {};
}

// ---- values ----

struct ValueCase {
    // Only the value field that matches the type carries meaning; the other two keep their
    // defaults.
    std::string key;
    Prefs::Type type;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

ValueCase IntCase(std::string key, int v) { return {std::move(key), Prefs::Type::Int, v, 0.0f, ""}; }
ValueCase FloatCase(std::string key, float v) { return {std::move(key), Prefs::Type::Float, 0, v, ""}; }
ValueCase StringCase(std::string key, std::string v) {
    return {std::move(key), Prefs::Type::String, 0, 0.0f, std::move(v)};
}

// Builds a new list at each call. Keys have to be distinct, because the number of cases is
// compared with the number of entries and of rows, and a repeated key would make both fall short.
std::vector<ValueCase> ValueCases() {
    // The values sit at the edges: both ends of int, a subnormal float, negative zero, an empty
    // key and text much longer than a database page. Strings with a NUL inside are given their
    // length, 10 and 3, since a plain literal would end at the NUL.
    return {
        IntCase("player:playerLevel", 7),
        IntCase("int:min", INT_MIN),
        IntCase("int:max", INT_MAX),
        FloatCase("player:money", 1234.5678f),
        FloatCase("float:tenth", 0.1f),
        FloatCase("float:tiny", 1.0e-40f),
        FloatCase("float:huge", 3.4e38f),
        FloatCase("float:negativeZero", -0.0f),
        StringCase("text", "Hello, painters"),
        StringCase("text:empty", ""),
        StringCase("text:quotes", "it's \"quoted\"; DROP TABLE prefs; --\nline two"),
        StringCase("text:utf8 ключ ü", "façade — 塗装"),
        StringCase(std::string("nul\0inside", 10), std::string("a\0b", 3)),
        IntCase("'); DROP TABLE prefs; --", 42),
        IntCase("", -1),
        StringCase("text:long", std::string(100000, 'z')),
    };
}

void SetCase(Prefs& prefs, const ValueCase& c) {
    switch (c.type) {
        case Prefs::Type::Int:
            prefs.SetInt(c.key, c.intValue);
            break;
        case Prefs::Type::Float:
            prefs.SetFloat(c.key, c.floatValue);
            break;
        case Prefs::Type::String:
            prefs.SetString(c.key, c.stringValue);
            break;
    }
}

// Its own type reads back exactly; the other two types give the defaults passed.
void ExpectCase(const Prefs& prefs, const ValueCase& c) {
    SCOPED_TRACE("key '" + c.key + "'");
    EXPECT_TRUE(prefs.HasKey(c.key));
    // None of the cases stores -77, -7.5 or "default", so getting one of them back proves that the
    // stored value was not used.
    const int intRead = prefs.GetInt(c.key, -77);
    const float floatRead = prefs.GetFloat(c.key, -7.5f);
    const std::string stringRead = prefs.GetString(c.key, "default");
    EXPECT_EQ(c.type == Prefs::Type::Int ? c.intValue : -77, intRead);
    if (c.type == Prefs::Type::Float) {
        // Bits are compared because -0.0f equals 0.0f as a number, and a lost sign would go
        // unnoticed.
        EXPECT_EQ(engine::BitCast<std::uint32_t>(c.floatValue), engine::BitCast<std::uint32_t>(floatRead)) << floatRead;
    } else {
        EXPECT_EQ(-7.5f, floatRead);
    }
    EXPECT_EQ(c.type == Prefs::Type::String ? c.stringValue : "default", stringRead);
}

TEST(PrefsTest, EachTypeReadsBackInMemoryAndAfterReopen) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        for (const ValueCase& c : ValueCases()) SetCase(prefs, c);
        // Read before any flush, so these answers come from memory; the same checks after the
        // reopen below cover the way through the file.
        for (const ValueCase& c : ValueCases()) ExpectCase(prefs, c);
    }  // the destructor flushes
    Prefs prefs;
    // Capturing starts before Open, so the check that follows also proves that opening a sound
    // store logs nothing at all.
    LogCapture log;
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_TRUE(log.Lines().empty());
    for (const ValueCase& c : ValueCases()) ExpectCase(prefs, c);
    EXPECT_EQ(ValueCases().size(), prefs.Entries().size());

    // The hostile key was bound, never spliced: it is a row, and the table is intact.
    RawDb raw(path);
    // A quote inside an SQL literal is doubled, so the three quotes are the opening one and the
    // key's own first character.
    EXPECT_EQ("42", raw.Query("SELECT value FROM prefs WHERE key = '''); DROP TABLE prefs; --'"));
    EXPECT_EQ(static_cast<int>(ValueCases().size()), raw.Count());
}

TEST(PrefsTest, MissingKeysGiveDefaultsAndASetReplacesTheType) {
    Prefs prefs;  // in memory
    EXPECT_FALSE(prefs.HasKey("player:unitLevel"));
    EXPECT_EQ(1, prefs.GetInt("player:unitLevel", 1));
    EXPECT_EQ(1000.0f, prefs.GetFloat("player:money", 1000.0f));
    EXPECT_EQ("fail", prefs.GetString("debug", "fail"));
    EXPECT_EQ(0, prefs.GetInt("nothing"));

    // One key holds one value of one type. After each set the getter of the former type falls back
    // to its default, and at the end there is still a single entry.
    prefs.SetInt("k", 5);
    prefs.SetString("k", "five");
    EXPECT_EQ(9, prefs.GetInt("k", 9));
    EXPECT_EQ("five", prefs.GetString("k"));
    prefs.SetFloat("k", 5.5f);
    EXPECT_EQ("", prefs.GetString("k"));
    EXPECT_EQ(5.5f, prefs.GetFloat("k"));
    ASSERT_EQ(1u, prefs.Entries().size());
    EXPECT_EQ(Prefs::Type::Float, prefs.Entries()[0].type);
}

TEST(PrefsTest, DeletionsArePersisted) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetInt("c", 3);
    // Puts all three rows in the file first. The deletions below then have to remove stored rows,
    // and not merely cancel changes that were still waiting.
    prefs.Flush();

    prefs.DeleteKey("b");
    // Deleting a key that does not exist is allowed and changes nothing.
    prefs.DeleteKey("never-there");
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_EQ(-1, prefs.GetInt("b", -1));
    prefs.DeleteKey("c");
    prefs.SetInt("c", 30);  // deleted then set again before the flush
    prefs.Close();
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(1, prefs.GetInt("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_EQ(30, prefs.GetInt("c"));

    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Entries().empty());
    // A wipe leaves no entries in memory but is itself a change that the file has yet to receive.
    EXPECT_TRUE(prefs.HasPendingChanges());
    prefs.SetInt("prefs_version", 5);  // the options' migration: wipe, then write the version
    prefs.Close();
    ASSERT_TRUE(prefs.Open(path));
    ASSERT_EQ(1u, prefs.Entries().size());
    EXPECT_EQ(5, prefs.GetInt("prefs_version"));

    // This time nothing is set after the wipe, so the wipe alone has to reach the file.
    prefs.DeleteAll();
    prefs.Close();
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_TRUE(prefs.Entries().empty());
}

TEST(PrefsTest, ChangesReachTheFileOnlyOnFlushAndAsOneTransaction) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    RawDb raw(path);
    // In SQLite's write-ahead log each page is stored behind a 24-byte frame header, so pages of
    // 4096 bytes give frames of 4120. The 32-byte header of the log file itself disappears in the
    // integer division: (32 + 2 * 4120) / 4120 is 2.
    const int frameBytes = 24 + std::stoi(raw.Query("PRAGMA page_size").value_or("0"));
    auto walFrames = [&] { return static_cast<int>(fs::file_size(path + "-wal") / frameBytes); };

    // Opening the store may already have written frames, so only growth from this point is
    // measured.
    const int before = walFrames();
    for (int i = 0; i < 60; ++i) prefs.SetInt(fmt::format("key:{}", i), i);
    EXPECT_TRUE(prefs.HasPendingChanges());
    // The second connection sees committed rows only, so 0 means that the sixty changes are still
    // in memory.
    EXPECT_EQ(0, raw.Count()) << "a change reached the file before Flush";
    EXPECT_EQ(before, walFrames());

    prefs.Flush();
    EXPECT_FALSE(prefs.HasPendingChanges());
    EXPECT_EQ(60, raw.Count());
    // Sixty commits would write at least sixty frames; one transaction writes the page or two it touched.
    const int written = walFrames() - before;
    EXPECT_GE(written, 1);
    EXPECT_LE(written, 3);

    // Nothing pending, or a value set to what it already is: nothing is written.
    const int settled = walFrames();
    prefs.Flush();
    prefs.SetInt("key:7", 7);
    EXPECT_FALSE(prefs.HasPendingChanges());
    prefs.Flush();
    EXPECT_EQ(settled, walFrames());
}

TEST(PrefsTest, ValuesStayReadableAfterClose) {
    TempDir dir;
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.File("prefs.db")));
    prefs.SetFloat("player:xp", 0.5f);
    prefs.Close();
    // Close lets go of the file but not of the values, so code that reads preferences late in a
    // shutdown still gets them.
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_EQ(0.5f, prefs.GetFloat("player:xp"));
    prefs.SetInt("later", 1);  // still usable in memory
    EXPECT_EQ(1, prefs.GetInt("later"));
}

TEST(PrefsTest, EntriesAreSortedByKeyWithoutDeletedOnes) {
    Prefs prefs;
    // Keys are set out of order and one is deleted again, so the expected list proves both the
    // sorting and the omission.
    prefs.SetString("zeta", "two words");
    prefs.SetFloat("player:money", 1000.0f);
    prefs.SetInt("game:levelCurrent", 3);
    prefs.SetInt("gone", 1);
    prefs.DeleteKey("gone");
    prefs.SetString("multi", "a\nb");

    std::vector<std::string> lines;
    for (const Prefs::Entry& e : prefs.Entries()) lines.push_back(e.key + " " + Prefs::TypeName(e.type));
    const std::vector<std::string> expected = {"game:levelCurrent int", "multi string", "player:money float",
                                               "zeta string"};
    EXPECT_EQ(expected, lines);
}

TEST(PrefsTest, ANumberIsReadByItsValueWhateverItsType) {
    Prefs prefs;
    prefs.SetInt("int", 5);
    prefs.SetFloat("float", 5.0f);
    prefs.SetString("text", "5");
    // Spaces around a number are accepted, but the rest of the text has to be a finite number from
    // end to end: "5x" and "inf" give nothing, just as a missing key does.
    prefs.SetString("spaced", " 4.5 ");
    prefs.SetString("word", "five");
    prefs.SetString("partly", "5x");
    prefs.SetString("empty", "");
    prefs.SetString("infinite", "inf");
    EXPECT_EQ(5.0, prefs.GetNumber("int"));
    EXPECT_EQ(5.0, prefs.GetNumber("float"));
    EXPECT_EQ(5.0, prefs.GetNumber("text"));
    EXPECT_EQ(4.5, prefs.GetNumber("spaced"));
    for (const char* key : {"word", "partly", "empty", "infinite", "missing"})
        EXPECT_FALSE(prefs.GetNumber(key).has_value()) << key;
}

// The store over a storage of its own: what was flushed is what the next store attached to it reads,
// a failing storage keeps every change pending and in memory, and a read-only one is let go.
TEST(PrefsTest, AStoreOverAMemoryStorageFlushesBatchesAndSurvivesARestart) {
    // Plays the part of the disk. It is shared with each storage made below and outlives the
    // stores, which is what makes a restart possible; its flags make writes fail or the storage
    // read-only, and its counter tells how many batches arrived.
    auto contents = std::make_shared<engine::MemoryStorage::Contents>();
    {
        Prefs prefs;
        EXPECT_TRUE(prefs.Attach(std::make_unique<engine::MemoryStorage>(contents)));
        EXPECT_EQ("memory", prefs.Location());
        prefs.SetInt("player:unitLevel", 3);
        prefs.SetString("name", "a");
        prefs.Flush();
        // Two changes and one flush make one write; the deletion and the set that follow are
        // likewise written together.
        EXPECT_EQ(1, contents->writes);
        prefs.DeleteKey("name");
        prefs.SetFloat("player:money", 12.5f);
        prefs.Flush();
        EXPECT_EQ(2, contents->writes);
        prefs.Flush();  // nothing pending: nothing written
        EXPECT_EQ(2, contents->writes);

        LogCapture log;
        contents->failWrites = true;
        prefs.SetInt("player:unitLevel", 4);
        // Stands for many frames of a game that flushes in each one: the failure is logged once,
        // not 200 times, and the change stays pending.
        for (int frame = 0; frame < 200; ++frame) prefs.Flush();
        EXPECT_TRUE(prefs.HasPendingChanges());
        EXPECT_EQ(4, prefs.GetInt("player:unitLevel"));
        EXPECT_EQ(1u, PrefsErrors(log).size());
        // Cleared before the scope ends, because the destructor's last write is what carries the
        // value 4 to the next store.
        contents->failWrites = false;
    }  // closing writes what is still pending
    Prefs again;
    EXPECT_TRUE(again.Attach(std::make_unique<engine::MemoryStorage>(contents)));
    EXPECT_EQ(4, again.GetInt("player:unitLevel"));
    EXPECT_EQ(12.5f, again.GetFloat("player:money"));
    EXPECT_FALSE(again.HasKey("name"));

    contents->readOnly = true;
    Prefs readOnly;
    // False means that nothing will be saved, not that nothing was read: the stored 4 is available
    // right after.
    EXPECT_FALSE(readOnly.Attach(std::make_unique<engine::MemoryStorage>(contents)));
    EXPECT_FALSE(readOnly.IsPersistent());
    EXPECT_EQ(4, readOnly.GetInt("player:unitLevel"));
    readOnly.SetInt("player:unitLevel", 9);
    readOnly.Close();
    // The 9 was set in memory only. Closing must not push it into a storage that refuses writes.
    EXPECT_EQ(4, contents->entries.at("player:unitLevel").intValue);
}

TEST(PrefsTest, CurrentIsAnInMemoryStoreUntilOneIsSet) {
    Prefs& fallback = Prefs::Current();
    EXPECT_FALSE(fallback.IsPersistent());
    {
        Prefs mine;
        Prefs::SetCurrent(&mine);
        // Addresses are compared: SetCurrent keeps a pointer to the caller's store and makes no
        // copy.
        EXPECT_EQ(&mine, &Prefs::Current());
        Prefs::Current().SetInt("music", 0);
        EXPECT_EQ(0, mine.GetInt("music", 1));
    }  // a store that dies while current hands back to the fallback
    EXPECT_EQ(&fallback, &Prefs::Current());
    Prefs other;
    Prefs::SetCurrent(&other);
    // Null is a valid argument and brings the fallback back while the other store is still alive.
    Prefs::SetCurrent(nullptr);
    EXPECT_EQ(&fallback, &Prefs::Current());
}

TEST(PrefsTest, TempPrefsIsTheCurrentStoreWhileItLives) {
    // Remembered by address, since TempPrefs has to restore whichever store was current before it
    // and not just any working one.
    Prefs* before = &Prefs::Current();
    {
        TempPrefs temp;
        EXPECT_EQ(&temp.Store(), &Prefs::Current());
        Prefs::Current().SetInt("game:levelCurrent", 2);
        temp.Reopen();  // as a restart of the game
        EXPECT_TRUE(temp->IsPersistent());
        // Read through Current again, which shows that it still leads to a live store after the
        // reopening.
        EXPECT_EQ(2, Prefs::Current().GetInt("game:levelCurrent"));
    }
    EXPECT_EQ(before, &Prefs::Current());
}

// ---- bad files ----

struct DamageCase {
    // Each maker gets a path in an empty folder and leaves a bad file there.
    const char* name;
    std::function<void(const std::string& path)> make;
};

// Bytes that look random but are the same in each run: the C++ standard fixes the sequence this
// generator gives for a seed. A failure with such a file can therefore be repeated.
std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

std::vector<DamageCase> DamageCases() {
    return {
        {"an empty file", [](const std::string& p) { WriteBytes(p, ""); }},
        {"a file cut inside the header",
         [](const std::string& p) {
             WriteLargeStore(p);
             // A single byte is left, while an SQLite header takes 100.
             fs::resize_file(p, 1);
         }},
        {"random bytes", [](const std::string& p) { WriteBytes(p, Garbage(5000, 1)); }},
        {"zeros", [](const std::string& p) { WriteBytes(p, std::string(8192, '\0')); }},
        {"truncated",
         [](const std::string& p) {
             WriteLargeStore(p);
             // The header survives the cut and still describes a database about twice as long as
             // the file.
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"a damaged page",
         [](const std::string& p) {
             WriteLargeStore(p);
             std::string bytes = ReadBytes(p);
             const std::string noise = Garbage(600, 3);
             // With 4096-byte pages, offset 12388 lies 100 bytes into the fourth page. As many
             // bytes are replaced as are put in, so the file keeps its length and its header, and
             // the damage shows only when that page is read. The store has to be large, because
             // replace throws if the offset lies past the end.
             bytes.replace(3 * 4096 + 100, noise.size(), noise);
             WriteBytes(p, bytes);
         }},
    };
}

TEST(PrefsTest, ADamagedFileIsReportedMovedAsideAndReplaced) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("prefs.db");
        c.make(path);
        // Taken after the damage and before Open, as the reference for the copy set aside.
        const std::string original = ReadBytes(path);
        {
            LogCapture log;
            Prefs prefs;
            // Open succeeds although the file was bad, because a new and empty store has taken its
            // place and can save.
            EXPECT_TRUE(prefs.Open(path));
            EXPECT_TRUE(prefs.IsPersistent());
            EXPECT_TRUE(prefs.Entries().empty());

            const std::string aside = FindAside(dir.Path(), "prefs.db");
            ASSERT_FALSE(aside.empty()) << "the bad file was not kept";
            // Comparing inside EXPECT_TRUE keeps thousands of unprintable bytes out of the failure
            // message.
            EXPECT_TRUE(original == ReadBytes(aside)) << "the bad file was changed";
            const std::vector<std::string> errors = PrefsErrors(log);
            ASSERT_EQ(1u, errors.size());
            // The single error has to name both the path of the store and the place where the bad
            // file went, so that a player can find it.
            EXPECT_NE(std::string::npos, errors[0].find(path)) << errors[0];
            EXPECT_NE(std::string::npos, errors[0].find(aside)) << errors[0];

            prefs.SetInt("fresh", 7);
        }
        // The replacement must be an ordinary store: the next start loads its value and has
        // nothing to report.
        LogCapture log;
        Prefs again;
        EXPECT_TRUE(again.Open(path));
        EXPECT_EQ(7, again.GetInt("fresh"));
        EXPECT_TRUE(PrefsErrors(log).empty());
    }
}

TEST(PrefsTest, AnEmptyFileBesideAJournalIsOpenedWithTheJournal) {
    // A kill just after the store was made can leave its contents in the journal alone.
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    WriteBytes(path, "");
    // The same empty file without a journal is one of the damage cases above and is set aside. The
    // file next to it makes the difference, whatever its bytes are.
    WriteBytes(path + "-journal", Garbage(512, 4));
    LogCapture log;
    Prefs prefs;
    EXPECT_TRUE(prefs.Open(path));
    EXPECT_TRUE(FindAside(dir.Path(), "prefs.db").empty()) << "a journalled store was set aside";
}

// Every file beside the store that it was set aside or copied to ("prefs.db.<label>-<date>").
std::vector<std::string> FilesBeside(const std::string& folder, const std::string& fileName) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The dot belongs to the match. SQLite's companions put a hyphen after the name, as in
        // prefs.db-wal, and so are not counted as set aside.
        if (name.rfind(fileName + ".", 0) == 0) found.push_back(name);
    }
    return found;
}

// A small store of progress, closed cleanly.
void WriteProgress(const std::string& path) {
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    prefs.SetInt("player:playerLevel", 38);
    prefs.SetFloat("player:money", 4321.5f);
    prefs.SetString("note", "kept");
    prefs.Close();
}

// Expects exactly what WriteProgress stores, so the two have to change together. No defaults are
// passed: a lost level would read as 0 and a lost note as an empty string, and neither matches.
void ExpectProgress(const Prefs& prefs) {
    EXPECT_EQ(38, prefs.GetInt("player:playerLevel"));
    EXPECT_EQ(4321.5f, prefs.GetFloat("player:money"));
    EXPECT_EQ("kept", prefs.GetString("note"));
}

// The store was left exactly as it was, nothing was set aside, and one error said why, with `phrase`.
void ExpectKept(const LogCapture& log, const std::string& path, const std::string& before, const std::string& phrase) {
    EXPECT_TRUE(before == ReadBytes(path)) << "the kept store was changed";
    EXPECT_TRUE(FilesBeside(fs::path(path).parent_path().string(), "prefs.db").empty()) << "something was set aside";
    const std::vector<std::string> errors = PrefsErrors(log);
    // Has to be an ASSERT, since the lines below index the first error. It ends this helper only;
    // the calling test goes on.
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find(path)) << errors[0];
    EXPECT_NE(std::string::npos, errors[0].find(phrase)) << errors[0];
    EXPECT_NE(std::string::npos, errors[0].find("Progress cannot be saved")) << errors[0];
}

// Files that SQLite does not prove damaged: each is kept as it is, the game plays in memory (with the
// stored values when they can be read), and once the cause is gone the next start loads everything.
TEST(PrefsTest, AStoreNotProvenDamagedIsKeptAsItIs) {
    struct KeptCase {
        const char* name;
        std::function<void(const std::string& path)> make;  // spoils a store of progress
        const char* phrase;
        bool valuesLoaded;
        std::function<void(const std::string& path)> mend;  // takes the cause away; none: it stays
    };
    // Changes one byte by writing the whole file anew. Offsets 18 and 19 of an SQLite header hold
    // the format versions for writing and for reading, where 2 stands for write-ahead logging. A 3
    // in both makes the store unreadable to this SQLite, and a 3 in the first alone still lets it
    // be read.
    auto setHeaderByte = [](const std::string& p, std::size_t at, char value) {
        std::string bytes = ReadBytes(p);
        bytes[at] = value;
        WriteBytes(p, bytes);
    };
    // Declared outside the cases because one lambda takes the lock and another gives it up, and
    // the connection has to stay open while the store is tried in between.
    std::unique_ptr<RawDb> locker;
    const std::vector<KeptCase> cases = {
        {"a newer file format",
         [&](const std::string& p) {
             setHeaderByte(p, 18, 3);
             setHeaderByte(p, 19, 3);
         },
         "newer version of the game", false,
         [&](const std::string& p) {
             setHeaderByte(p, 18, 2);
             setHeaderByte(p, 19, 2);
         }},
        {"a newer format for writing only", [&](const std::string& p) { setHeaderByte(p, 18, 3); },
         "newer version of the game", true, [&](const std::string& p) { setHeaderByte(p, 18, 2); }},
        {"an SQLite header over bytes SQLite cannot read",
         [](const std::string& p) {
             // Format versions 1, then a page size of 7 bytes, which no SQLite file has.
             WriteBytes(p, std::string("SQLite format 3\0\0\x07\x01\x01", 20) + Garbage(8172, 2));
         },
         "cannot read it", false, nullptr},
        {"a store another program holds locked",
         [&](const std::string& p) {
             locker = std::make_unique<RawDb>(p, SQLITE_OPEN_READWRITE);
             locker->Query("PRAGMA locking_mode=EXCLUSIVE");
             // BEGIN returns no row, so Query gives nothing, but its one step has run the
             // statement. The transaction then stays open until the connection is destroyed.
             locker->Query("BEGIN EXCLUSIVE");
         },
         "locked", false, [&](const std::string&) { locker.reset(); }},
    };
    for (const KeptCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("prefs.db");
        WriteProgress(path);
        c.make(path);
        // Read after the file was spoiled: the spoiled bytes are what has to stay untouched.
        const std::string before = ReadBytes(path);
        {
            LogCapture log;
            Prefs prefs;
            EXPECT_FALSE(prefs.Open(path));
            EXPECT_FALSE(prefs.IsPersistent());
            ExpectKept(log, path, before, c.phrase);
            if (c.valuesLoaded) ExpectProgress(prefs);
            prefs.SetInt("player:playerLevel", 1);  // play goes on in memory, and is not saved
        }
        // Checked again after the store's destructor, which must not save the level of 1 set in
        // memory.
        EXPECT_TRUE(before == ReadBytes(path));
        // An empty function marks a cause that cannot be taken away, so there is no second start
        // to test.
        if (!c.mend) continue;
        c.mend(path);
        LogCapture log;
        Prefs prefs;
        EXPECT_TRUE(prefs.Open(path));
        EXPECT_TRUE(PrefsErrors(log).empty());
        // The level has to be the stored 38, not the 1 played with in between.
        ExpectProgress(prefs);
    }
}

TEST(PrefsTest, AnUnreadableFileIsKeptAndTheReasonGiven) {
    // File modes do not stop the superuser, so taking all permissions away has an effect for an
    // ordinary user only.
    if (!RunsHereAsOrdinaryUser()) return;
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    WriteProgress(path);
    const std::string before = ReadBytes(path);
    ::chmod(path.c_str(), 0);
    {
        LogCapture log;
        Prefs prefs;
        EXPECT_FALSE(prefs.Open(path));
        ::chmod(path.c_str(), 0600);
        // The check reads the file itself, which is why the permissions were given back just
        // before it.
        ExpectKept(log, path, before, "Permission denied");
        EXPECT_NE(std::string::npos, PrefsErrors(log)[0].find("Cannot read")) << PrefsErrors(log)[0];
    }
    ::chmod(path.c_str(), 0600);
    Prefs prefs;
    EXPECT_TRUE(prefs.Open(path));
    ExpectProgress(prefs);
}

// Objects that the game never makes were put in the store by something else: the store is set aside
// unrun (kept byte for byte), and a fresh one takes its place in which nothing planted acts.
TEST(PrefsTest, AStoreWithObjectsTheGameNeverMakesIsSetAsideUnrun) {
    // Cases that start with this text add one more object to a plain table; the others declare
    // prefs itself in a different way.
    const std::string table = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
    struct ForeignCase {
        const char* name;
        std::string sql;
    };
    const std::vector<ForeignCase> cases = {
        {"a trigger that deletes saves",
         table + "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;"},
        {"a view in the table's place", "CREATE TABLE t(key, value); CREATE VIEW prefs AS SELECT key, value FROM t;"},
        {"an index on the values", table + "CREATE INDEX byValue ON prefs(value);"},
        {"a strict table", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER) STRICT;"},
        {"a check on the values",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value CHECK(typeof(value) = 'text')) WITHOUT ROWID;"},
        {"another program's table", "CREATE TABLE prefs(a, b, c); INSERT INTO prefs VALUES(1, 2, 3);"},
        {"a table beside ours", table + "CREATE TABLE other(x);"},
    };
    for (const ForeignCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("prefs.db");
        {
            // The planted file is made without Prefs. The scope closes the connection before the
            // bytes are read and before the store is opened.
            RawDb raw(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            raw.Exec(c.sql);
        }
        const std::string original = ReadBytes(path);
        {
            LogCapture log;
            Prefs prefs;
            EXPECT_TRUE(prefs.Open(path));
            EXPECT_TRUE(prefs.Entries().empty());
            const std::vector<std::string> beside = FilesBeside(dir.Path(), "prefs.db");
            ASSERT_EQ(1u, beside.size());
            // The label differs from the "corrupt" of damaged files: this file is readable, but
            // its contents are not the game's.
            EXPECT_EQ(0u, beside[0].rfind("prefs.db.foreign-", 0)) << beside[0];
            EXPECT_TRUE(original == ReadBytes(dir.File(beside[0]))) << "the foreign store was changed";
            const std::vector<std::string> errors = PrefsErrors(log);
            ASSERT_EQ(1u, errors.size());
            EXPECT_NE(std::string::npos, errors[0].find(dir.File(beside[0]))) << errors[0];
            // Two inserts are made on purpose. Had the planted trigger come along into the new
            // store, it would have emptied the table after each of them, and the reads after the
            // reopen would fail.
            prefs.SetInt("player:playerLevel", 5);
            prefs.SetInt("player:unitLevel", 2);
        }
        LogCapture log;
        Prefs prefs;
        EXPECT_TRUE(prefs.Open(path));
        EXPECT_TRUE(PrefsErrors(log).empty());
        EXPECT_EQ(5, prefs.GetInt("player:playerLevel"));
        EXPECT_EQ(2, prefs.GetInt("player:unitLevel"));
    }
}

TEST(PrefsTest, AValueLongerThanAnyTheGameWritesIsIgnoredAndTheStoreStaysUsable) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    WriteProgress(path);
    {
        RawDb raw(path, SQLITE_OPEN_READWRITE);
        raw.Exec("INSERT INTO prefs VALUES('junk', zeroblob(3000000) || 'x')");  // a 3 MB text
        // A blob beside the text above, so that both kinds of long value are covered.
        raw.Exec("INSERT INTO prefs VALUES('junk2', randomblob(2000000))");
    }
    LogCapture log;
    Prefs prefs;
    EXPECT_TRUE(prefs.Open(path));
    EXPECT_TRUE(PrefsErrors(log).empty());
    const std::vector<std::string> warnings = log.Messages(LogLevel::Warning);
    // Two values are skipped but one warning is given, with their number in it. It is not an
    // error, as the store goes on saving.
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("Ignored 2 stored values longer than")) << warnings[0];
    EXPECT_FALSE(prefs.HasKey("junk"));
    EXPECT_FALSE(prefs.HasKey("junk2"));
    ExpectProgress(prefs);
    // One more save and reopen proves that the oversized rows left in the file do not get in the
    // way of later writes.
    prefs.SetInt("player:unitLevel", 4);
    prefs.Close();
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(4, prefs.GetInt("player:unitLevel"));
    ExpectProgress(prefs);
}

// Relative folders whose names read as SQLite URIs are plain folders: the store is written inside
// them and nowhere else.
TEST(PrefsTest, AFolderNamedLikeAUriIsAPlainFolder) {
    TempDir dir;
    TempDir elsewhere;
    const fs::path before = fs::current_path();
    // The paths have to be relative, since a URI is recognised by "file:" at the very start and an
    // absolute path begins with a slash. The working folder belongs to the whole process, so it is
    // put back at the end.
    fs::current_path(dir.Path());
    // Read as a URI, the second name would stand for x.db in the other temporary folder, with
    // everything after the question mark taken as options. That is why the other folder has to be
    // empty at the end.
    for (const std::string& folder : {std::string("file:m?mode=memory"), "file:" + elsewhere.Path() + "/x.db?"}) {
        SCOPED_TRACE(folder);
        // The second name contains slashes and therefore makes several nested folders, the first
        // of them called "file:".
        fs::create_directories(folder);
        const std::string path = folder + "/prefs.db";
        {
            LogCapture log;
            Prefs prefs;
            EXPECT_TRUE(prefs.Open(path));
            EXPECT_TRUE(PrefsErrors(log).empty());
            prefs.SetInt("player:playerLevel", 9);
        }
        EXPECT_TRUE(fs::is_regular_file(dir.File(path)));
        Prefs prefs;
        EXPECT_TRUE(prefs.Open(path));
        EXPECT_EQ(9, prefs.GetInt("player:playerLevel"));
    }
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(elsewhere.Path())) << "the store was written outside its folder";
}

// A small filesystem of its own, for a full disk; only the superuser can mount one.
class SmallDisk {
public:
#ifndef __EMSCRIPTEN__
    explicit SmallDisk(const std::string& at) : at_(at) {
        // A mount that fails is only remembered here; the test asks Mounted() before it relies on
        // the small size.
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~SmallDisk() {
        // Detaching takes the disk out of the folder at once, even if some file on it is still
        // open.
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
#else
    explicit SmallDisk(const std::string& at) : at_(at) {}
#endif
    bool Mounted() const { return mounted_; }
    // Writes a filler file until the disk has no room left.
    void Fill() {
        std::FILE* f = std::fopen((at_ + "/filler").c_str(), "wb");
        const std::string block(4096, 'f');
        // Flushing after each block brings the error for a full disk out here, instead of leaving
        // the block in the stream's buffer. The empty body is intended: the condition does the
        // work.
        while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
        }
        if (f) std::fclose(f);
        std::FILE* g = std::fopen((at_ + "/filler2").c_str(), "wb");  // the last bytes, one at a time
        while (g && std::fputc('f', g) != EOF && std::fflush(g) == 0) {
        }
        if (g) std::fclose(g);
    }
    void Free() {
        // With an error code, remove reports a missing filler in the code instead of throwing.
        std::error_code ec;
        fs::remove(at_ + "/filler", ec);
        fs::remove(at_ + "/filler2", ec);
    }

private:
    std::string at_;
    bool mounted_ = false;
};

TEST(PrefsTest, AFullDiskAtStartKeepsTheStoreAndItsValues) {
    GP_SKIP_IN_BROWSER_BUILD("no file systems to mount");
    if (::geteuid() != 0) GTEST_SKIP() << "a small disk of its own needs the superuser to mount it";
    TempDir dir;
    // Declared after the folder and so destroyed before it: the disk is unmounted before the
    // folder beneath it is cleaned up.
    SmallDisk disk(dir.Path());
    ASSERT_TRUE(disk.Mounted()) << std::strerror(errno);
    const std::string path = dir.File("prefs.db");
    WriteProgress(path);
    const std::string before = ReadBytes(path);
    // Filled only after the progress is stored, so the store is complete and it is the next start
    // that finds no room.
    disk.Fill();
    {
        LogCapture log;
        Prefs prefs;
        EXPECT_FALSE(prefs.Open(path));
        EXPECT_TRUE(before == ReadBytes(path)) << "the kept store was changed";
        const std::vector<std::string> errors = PrefsErrors(log);
        ASSERT_EQ(1u, errors.size());
        EXPECT_NE(std::string::npos, errors[0].find("disk is full")) << errors[0];
        EXPECT_NE(std::string::npos, errors[0].find("the stored values were loaded")) << errors[0];
        // A full disk stops saving but not reading, so play starts from the stored values.
        ExpectProgress(prefs);
        prefs.SetInt("player:playerLevel", 39);
    }
    EXPECT_TRUE(before == ReadBytes(path));
    for (const std::string& name : FilesBeside(dir.Path(), "prefs.db"))
        EXPECT_TRUE(name == "prefs.db-wal" || name == "prefs.db-shm") << name << " was set aside";
    disk.Free();
    LogCapture log;
    Prefs prefs;
    EXPECT_TRUE(prefs.Open(path));
    EXPECT_TRUE(PrefsErrors(log).empty());
    // The expected level is 38 again: the 39 was set while nothing could be saved.
    ExpectProgress(prefs);
}

struct UnusableCase {
    const char* name;
    std::function<std::string(const TempDir&)> path;  // makes the obstacle, gives the store's path
};

TEST(PrefsTest, AnUnusablePathLeavesAWorkingStoreInMemory) {
    const std::vector<UnusableCase> cases = {
        {"a folder at the path",
         [](const TempDir& d) {
             fs::create_directory(d.File("prefs.db"));
             return d.File("prefs.db");
         }},
        {"a missing folder", [](const TempDir& d) { return d.File("no/such/folder/prefs.db"); }},
        {"a folder where no file can be made", [](const TempDir&) { return std::string("/proc/gondola-prefs.db"); }},
        {"no path at all", [](const TempDir&) { return std::string(); }},
    };
    for (const UnusableCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Calling this puts the obstacle in place, so it has to come before Open.
        const std::string path = c.path(dir);
        LogCapture log;
        Prefs prefs;
        EXPECT_FALSE(prefs.Open(path));
        EXPECT_FALSE(prefs.IsPersistent());
        const std::vector<std::string> errors = PrefsErrors(log);
        ASSERT_EQ(1u, errors.size());
        EXPECT_NE(std::string::npos, errors[0].find("cannot be saved")) << errors[0];

        prefs.SetInt("player:speedLevel", 4);
        prefs.Flush();
        EXPECT_EQ(4, prefs.GetInt("player:speedLevel"));
        // Counts all lines, not just errors: setting and flushing a store that has no file must
        // add nothing to the log in every frame.
        EXPECT_EQ(1u, log.Lines().size());
    }
    TempDir dir;
    fs::create_directory(dir.File("prefs.db"));
    {
        LogCapture log;
        Prefs prefs;
        prefs.Open(dir.File("prefs.db"));
    }
    // The folder must be neither filled nor moved away as if it were a damaged store.
    EXPECT_TRUE(fs::is_empty(dir.File("prefs.db"))) << "the folder in the way was touched";
}

TEST(PrefsTest, AReadOnlyFolderKeepsTheStoredValuesInMemory) {
    // The superuser can create files even in a folder with mode 0555, so the test has an effect
    // for an ordinary user only.
    if (!RunsHereAsOrdinaryUser()) return;
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        prefs.SetInt("player:unitLevel", 3);
    }
    ::chmod(dir.Path().c_str(), 0555);
    {
        LogCapture log;
        Prefs prefs;
        EXPECT_FALSE(prefs.Open(path));
        const std::vector<std::string> errors = PrefsErrors(log);
        ASSERT_EQ(1u, errors.size());
        EXPECT_NE(std::string::npos, errors[0].find("read-only")) << errors[0];
        // The file can still be read, so its values are loaded although nothing new can be made in
        // the folder.
        EXPECT_EQ(3, prefs.GetInt("player:unitLevel"));
        prefs.SetInt("player:unitLevel", 4);
        EXPECT_EQ(4, prefs.GetInt("player:unitLevel"));
    }
    ::chmod(dir.Path().c_str(), 0755);
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    // The 4 was held in memory only, and the file still has the 3 saved before.
    EXPECT_EQ(3, prefs.GetInt("player:unitLevel"));
}

// Caps the size of files this process may write, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that the store can handle.
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary process
        // may raise the soft one again in the destructor. The limit covers every file the process
        // writes, so it should live no longer than needed.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST(PrefsTest, AFailedWriteIsReportedOnceAndRetriedWithTheValuesKept) {
    GP_SKIP_IN_BROWSER_BUILD("no file size limit (setrlimit) to make a write fail");
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    prefs.SetInt("player:speedLevel", 3);
    prefs.Flush();

    LogCapture log;
    // Four times the limit set below, so the transaction that holds it cannot be written until the
    // limit is gone.
    const std::string big(256 * 1024, 'x');
    {
        FileSizeLimit full(64 * 1024);
        prefs.SetString("big", big);
        prefs.SetInt("player:speedLevel", 4);
        for (int frame = 0; frame < 500; ++frame) prefs.Flush();  // a few attempts, spaced out
        // The failed transaction takes the small change down with it: both values stay pending and
        // both can still be read from memory.
        EXPECT_TRUE(prefs.HasPendingChanges());
        EXPECT_EQ(4, prefs.GetInt("player:speedLevel"));
        EXPECT_EQ(big, prefs.GetString("big"));
    }
    EXPECT_EQ(1u, PrefsErrors(log).size());

    // Attempts are spaced out after a failure, so the first flush with room on the disk need not
    // write anything. The bound ends the loop if the store never recovers.
    int frames = 0;
    while (prefs.HasPendingChanges() && frames++ < 10000) prefs.Flush();
    EXPECT_FALSE(prefs.HasPendingChanges());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[PREFS] Saving preferences to '" + path + "' works again."));
    prefs.Close();

    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(4, prefs.GetInt("player:speedLevel"));
    EXPECT_EQ(big, prefs.GetString("big"));
}

// ---- kill -9 ----

std::string Payload(int n) {
    std::string text;
    while (text.size() < 60000) text += fmt::format("{}:", n);
    return text;
}

// The child: flushes a growing counter into many keys until it is killed; tells the parent once the
// first flush is on disk.
[[noreturn]] void WriteUntilKilled(const std::string& path, int readyFd) {
    engine::Log::SetTerminal(false);
    Prefs prefs;
    // _exit skips the exit handlers and static destructors that the child inherited from the test
    // program. The pipe closes with the child, so the parent learns of this at once.
    if (!prefs.Open(path)) ::_exit(3);
    // Goes on from the number that survived the last kill, or from 0 in a new store, so that the
    // counter grows across rounds.
    int n = prefs.GetInt("counter");
    std::vector<std::string> keys;
    for (int k = 0; k < 50; ++k) keys.push_back(fmt::format("slot:{:02}", k));
    bool told = false;
    for (;;) {
        // All keys, the payload and the counter get the same n before one flush. The parent relies
        // on this: after a kill they must all agree on a number.
        ++n;
        for (const std::string& key : keys) prefs.SetInt(key, n);
        prefs.SetString("payload", Payload(n));
        prefs.SetInt("counter", n);
        prefs.Flush();
        // No pending changes means that the flush succeeded. A failed write to the pipe leaves the
        // flag false, and the next turn tries again.
        if (!told && !prefs.HasPendingChanges()) {
            told = ::write(readyFd, "x", 1) == 1;
        }
    }
}

TEST(PrefsTest, AKillInTheMiddleOfWritingLeavesAnEarlierFlush) {
    GP_SKIP_IN_BROWSER_BUILD("no fork to kill a writer with");
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    // A new seed for each run varies the moments of the kills; the trace prints it so that the
    // same delays can be used again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 250000);

    int last = 0;
    // All rounds use the same file, so each writer after the first starts on a store that has been
    // through a kill.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        int fds[2];
        ASSERT_EQ(0, ::pipe(fds));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Does not return, so the child never reaches the checks below.
            WriteUntilKilled(path, fds[1]);
        }
        ::close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        char byte = 0;
        // Waits up to 20 seconds for the first flush. If the child dies early, poll returns for
        // the closed pipe but read gives 0 bytes, so this is false. That depends on the parent
        // having closed its own writing end above.
        const bool started = ::poll(&ready, 1, 20000) == 1 && ::read(fds[0], &byte, 1) == 1;
        // Up to a quarter of a second, during which the child flushes again and again, so the kill
        // may fall anywhere in a write.
        if (started) ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(pid, SIGKILL);
        // Waiting for the child makes sure that it is gone, with its locks and open files, before
        // the store is looked at. Kill and wait come before the ASSERT, so a failed round leaves
        // no writer running.
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        ASSERT_TRUE(started) << "the writer never flushed";

        {
            // Opened for writing because the kill can leave a write-ahead log that SQLite has to
            // recover first.
            RawDb raw(path, SQLITE_OPEN_READWRITE);
            EXPECT_EQ("ok", raw.Query("PRAGMA integrity_check"));
        }
        LogCapture log;
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        EXPECT_TRUE(PrefsErrors(log).empty());
        const int counter = prefs.GetInt("counter", -1);
        // Strictly greater, because the child reported at least one finished flush, and each flush
        // raises the number it found by at least 1.
        EXPECT_GT(counter, last) << "the counter went backward or a flush was lost";
        // A flush that was only partly kept would leave some slot with a different number than the
        // counter.
        for (int k = 0; k < 50; ++k) EXPECT_EQ(counter, prefs.GetInt(fmt::format("slot:{:02}", k), -1)) << k;
        EXPECT_EQ(Payload(counter), prefs.GetString("payload"));
        last = counter;
    }
}

}  // namespace
