// Tests of the preference store: typed values, persistence, batching into one transaction, and
// recovery from damaged, unusable or failing files and from a kill in the middle of a write.
#include "engine/Prefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/prefs/MemoryStorage.h"
#include "support/TempDir.h"
#include "support/TempPrefs.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

std::vector<std::string> PrefsErrors(const LogCapture& log) {
    std::vector<std::string> errors;
    for (const std::string& m : log.Messages(LogLevel::Error))
        if (m.rfind("[PREFS] ", 0) == 0) errors.push_back(m);
    return errors;
}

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
    explicit RawDb(const std::string& path, int flags = SQLITE_OPEN_READONLY) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "raw open failed: " << sqlite3_errmsg(db_);
        }
    }
    ~RawDb() { sqlite3_close(db_); }

    // The first column of the first row as text, or nothing on an error or no row.
    std::optional<std::string> Query(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            result = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(stmt);
        return result;
    }
    int Count() { return std::stoi(Query("SELECT count(*) FROM prefs").value_or("-1")); }

private:
    sqlite3* db_ = nullptr;
};

// A store in a file full of short-lived keys, many pages long.
void WriteLargeStore(const std::string& path) {
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    for (int i = 0; i < 400; ++i) prefs.SetString(fmt::format("key:{:04}", i), std::string(200, char('a' + i % 26)));
    prefs.Close();
}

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

std::vector<ValueCase> ValueCases() {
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
    const int intRead = prefs.GetInt(c.key, -77);
    const float floatRead = prefs.GetFloat(c.key, -7.5f);
    const std::string stringRead = prefs.GetString(c.key, "default");
    EXPECT_EQ(c.type == Prefs::Type::Int ? c.intValue : -77, intRead);
    if (c.type == Prefs::Type::Float) {
        EXPECT_EQ(0, std::memcmp(&c.floatValue, &floatRead, sizeof floatRead)) << floatRead;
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
        for (const ValueCase& c : ValueCases()) ExpectCase(prefs, c);
    }  // the destructor flushes
    Prefs prefs;
    LogCapture log;
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_TRUE(log.Lines().empty());
    for (const ValueCase& c : ValueCases()) ExpectCase(prefs, c);
    EXPECT_EQ(ValueCases().size(), prefs.Entries().size());

    // The hostile key was bound, never spliced: it is a row, and the table is intact.
    RawDb raw(path);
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
    prefs.Flush();

    prefs.DeleteKey("b");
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
    EXPECT_TRUE(prefs.HasPendingChanges());
    prefs.SetInt("prefs_version", 5);  // the options' migration: wipe, then write the version
    prefs.Close();
    ASSERT_TRUE(prefs.Open(path));
    ASSERT_EQ(1u, prefs.Entries().size());
    EXPECT_EQ(5, prefs.GetInt("prefs_version"));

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
    const int frameBytes = 24 + std::stoi(raw.Query("PRAGMA page_size").value_or("0"));
    auto walFrames = [&] { return static_cast<int>(fs::file_size(path + "-wal") / frameBytes); };

    const int before = walFrames();
    for (int i = 0; i < 60; ++i) prefs.SetInt(fmt::format("key:{}", i), i);
    EXPECT_TRUE(prefs.HasPendingChanges());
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
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_EQ(0.5f, prefs.GetFloat("player:xp"));
    prefs.SetInt("later", 1);  // still usable in memory
    EXPECT_EQ(1, prefs.GetInt("later"));
}

TEST(PrefsTest, EntriesAreSortedByKeyWithoutDeletedOnes) {
    Prefs prefs;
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
    auto contents = std::make_shared<engine::MemoryStorage::Contents>();
    {
        Prefs prefs;
        EXPECT_TRUE(prefs.Attach(std::make_unique<engine::MemoryStorage>(contents)));
        EXPECT_EQ("memory", prefs.Location());
        prefs.SetInt("player:unitLevel", 3);
        prefs.SetString("name", "a");
        prefs.Flush();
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
        for (int frame = 0; frame < 200; ++frame) prefs.Flush();
        EXPECT_TRUE(prefs.HasPendingChanges());
        EXPECT_EQ(4, prefs.GetInt("player:unitLevel"));
        EXPECT_EQ(1u, PrefsErrors(log).size());
        contents->failWrites = false;
    }  // closing writes what is still pending
    Prefs again;
    EXPECT_TRUE(again.Attach(std::make_unique<engine::MemoryStorage>(contents)));
    EXPECT_EQ(4, again.GetInt("player:unitLevel"));
    EXPECT_EQ(12.5f, again.GetFloat("player:money"));
    EXPECT_FALSE(again.HasKey("name"));

    contents->readOnly = true;
    Prefs readOnly;
    EXPECT_FALSE(readOnly.Attach(std::make_unique<engine::MemoryStorage>(contents)));
    EXPECT_FALSE(readOnly.IsPersistent());
    EXPECT_EQ(4, readOnly.GetInt("player:unitLevel"));
    readOnly.SetInt("player:unitLevel", 9);
    readOnly.Close();
    EXPECT_EQ(4, contents->entries.at("player:unitLevel").intValue);
}

TEST(PrefsTest, CurrentIsAnInMemoryStoreUntilOneIsSet) {
    Prefs& fallback = Prefs::Current();
    EXPECT_FALSE(fallback.IsPersistent());
    {
        Prefs mine;
        Prefs::SetCurrent(&mine);
        EXPECT_EQ(&mine, &Prefs::Current());
        Prefs::Current().SetInt("music", 0);
        EXPECT_EQ(0, mine.GetInt("music", 1));
    }  // a store that dies while current hands back to the fallback
    EXPECT_EQ(&fallback, &Prefs::Current());
    Prefs other;
    Prefs::SetCurrent(&other);
    Prefs::SetCurrent(nullptr);
    EXPECT_EQ(&fallback, &Prefs::Current());
}

TEST(PrefsTest, TempPrefsIsTheCurrentStoreWhileItLives) {
    Prefs* before = &Prefs::Current();
    {
        TempPrefs temp;
        EXPECT_EQ(&temp.Store(), &Prefs::Current());
        Prefs::Current().SetInt("game:levelCurrent", 2);
        temp.Reopen();  // as a restart of the game
        EXPECT_TRUE(temp->IsPersistent());
        EXPECT_EQ(2, Prefs::Current().GetInt("game:levelCurrent"));
    }
    EXPECT_EQ(before, &Prefs::Current());
}

// ---- bad files ----

struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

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
             fs::resize_file(p, 1);
         }},
        {"random bytes", [](const std::string& p) { WriteBytes(p, Garbage(5000, 1)); }},
        {"zeros", [](const std::string& p) { WriteBytes(p, std::string(8192, '\0')); }},
        {"a header then garbage",
         [](const std::string& p) { WriteBytes(p, std::string("SQLite format 3\0", 16) + Garbage(8176, 2)); }},
        {"truncated",
         [](const std::string& p) {
             WriteLargeStore(p);
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"a damaged page",
         [](const std::string& p) {
             WriteLargeStore(p);
             std::string bytes = ReadBytes(p);
             const std::string noise = Garbage(600, 3);
             bytes.replace(3 * 4096 + 100, noise.size(), noise);
             WriteBytes(p, bytes);
         }},
        {"a database of another program",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(a, b, c); INSERT INTO prefs VALUES(1, 2, 3);", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
    };
}

TEST(PrefsTest, ADamagedFileIsReportedMovedAsideAndReplaced) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("prefs.db");
        c.make(path);
        const std::string original = ReadBytes(path);
        {
            LogCapture log;
            Prefs prefs;
            EXPECT_TRUE(prefs.Open(path));
            EXPECT_TRUE(prefs.IsPersistent());
            EXPECT_TRUE(prefs.Entries().empty());

            const std::string aside = FindAside(dir.Path(), "prefs.db");
            ASSERT_FALSE(aside.empty()) << "the bad file was not kept";
            EXPECT_TRUE(original == ReadBytes(aside)) << "the bad file was changed";
            const std::vector<std::string> errors = PrefsErrors(log);
            ASSERT_EQ(1u, errors.size());
            EXPECT_NE(std::string::npos, errors[0].find(path)) << errors[0];
            EXPECT_NE(std::string::npos, errors[0].find(aside)) << errors[0];

            prefs.SetInt("fresh", 7);
        }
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
    WriteBytes(path + "-journal", Garbage(512, 4));
    LogCapture log;
    Prefs prefs;
    EXPECT_TRUE(prefs.Open(path));
    EXPECT_TRUE(FindAside(dir.Path(), "prefs.db").empty()) << "a journalled store was set aside";
}

TEST(PrefsTest, AnUnreadableFileIsMovedAside) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    WriteLargeStore(path);
    ::chmod(path.c_str(), 0);
    LogCapture log;
    Prefs prefs;
    EXPECT_TRUE(prefs.Open(path));
    EXPECT_EQ(1u, PrefsErrors(log).size());
    EXPECT_FALSE(FindAside(dir.Path(), "prefs.db").empty());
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
        EXPECT_EQ(1u, log.Lines().size());
    }
    TempDir dir;
    fs::create_directory(dir.File("prefs.db"));
    {
        LogCapture log;
        Prefs prefs;
        prefs.Open(dir.File("prefs.db"));
    }
    EXPECT_TRUE(fs::is_empty(dir.File("prefs.db"))) << "the folder in the way was touched";
}

TEST(PrefsTest, AReadOnlyFolderKeepsTheStoredValuesInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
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
        EXPECT_EQ(3, prefs.GetInt("player:unitLevel"));
        prefs.SetInt("player:unitLevel", 4);
        EXPECT_EQ(4, prefs.GetInt("player:unitLevel"));
    }
    ::chmod(dir.Path().c_str(), 0755);
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(3, prefs.GetInt("player:unitLevel"));
}

// Caps the size of files this process may write, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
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
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    prefs.SetInt("player:speedLevel", 3);
    prefs.Flush();

    LogCapture log;
    const std::string big(256 * 1024, 'x');
    {
        FileSizeLimit full(64 * 1024);
        prefs.SetString("big", big);
        prefs.SetInt("player:speedLevel", 4);
        for (int frame = 0; frame < 500; ++frame) prefs.Flush();  // a few attempts, spaced out
        EXPECT_TRUE(prefs.HasPendingChanges());
        EXPECT_EQ(4, prefs.GetInt("player:speedLevel"));
        EXPECT_EQ(big, prefs.GetString("big"));
    }
    EXPECT_EQ(1u, PrefsErrors(log).size());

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
    if (!prefs.Open(path)) ::_exit(3);
    int n = prefs.GetInt("counter");
    std::vector<std::string> keys;
    for (int k = 0; k < 50; ++k) keys.push_back(fmt::format("slot:{:02}", k));
    bool told = false;
    for (;;) {
        ++n;
        for (const std::string& key : keys) prefs.SetInt(key, n);
        prefs.SetString("payload", Payload(n));
        prefs.SetInt("counter", n);
        prefs.Flush();
        if (!told && !prefs.HasPendingChanges()) {
            told = ::write(readyFd, "x", 1) == 1;
        }
    }
}

TEST(PrefsTest, AKillInTheMiddleOfWritingLeavesAnEarlierFlush) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(fmt::format("seed {}", seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 250000);

    int last = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        int fds[2];
        ASSERT_EQ(0, ::pipe(fds));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            WriteUntilKilled(path, fds[1]);
        }
        ::close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        char byte = 0;
        const bool started = ::poll(&ready, 1, 20000) == 1 && ::read(fds[0], &byte, 1) == 1;
        if (started) ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(fds[0]);
        ASSERT_TRUE(started) << "the writer never flushed";

        {
            RawDb raw(path, SQLITE_OPEN_READWRITE);
            EXPECT_EQ("ok", raw.Query("PRAGMA integrity_check"));
        }
        LogCapture log;
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        EXPECT_TRUE(PrefsErrors(log).empty());
        const int counter = prefs.GetInt("counter", -1);
        EXPECT_GT(counter, last) << "the counter went backward or a flush was lost";
        for (int k = 0; k < 50; ++k) EXPECT_EQ(counter, prefs.GetInt(fmt::format("slot:{:02}", k), -1)) << k;
        EXPECT_EQ(Payload(counter), prefs.GetString("payload"));
        last = counter;
    }
}

}  // namespace
