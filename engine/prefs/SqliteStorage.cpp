// SqliteStorage: opening and checking the file, reading it, writing batches, and the recovery from
// bad files.
#include "engine/prefs/SqliteStorage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/Log.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// Loads the preferences from an SQLite file and saves batches of changes in transactions. Load
// runs OpenFile, which checks path, header, integrity and schema before it sets up the table; only
// success leaves db_ and the prepared statements ready for Write and KeepCopy. A damaged or
// foreign file is renamed aside and OpenFile runs once more on the free path. Other trouble keeps
// the file where it is, with the values LoadReadOnly can get out of it. ReadOnlyLoad serves
// callers that only want to look.
constexpr const char* CannotSave = " Progress cannot be saved; playing on in memory.";
constexpr std::uintmax_t SqliteHeaderSize = 100;   // bytes at the start of every SQLite file
constexpr char SqliteMagic[] = "SQLite format 3";  // the header's first 16 bytes, its NUL included

// SQLite stores this text without IF NOT EXISTS, and OpenFile compares the stored text with
// OurTableSql letter by letter, so the two must change together or the game's own files count as
// foreign. The value column has no type on purpose of the format: SQLite then keeps an integer, a
// real or a text as it was bound, and ReadRow can tell them apart.
const char* CreateTableSql = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// The one object a store of ours holds, as SQLite keeps its text.
const char* OurTableSql = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
const char* SelectAllSql = "SELECT key, value FROM prefs";
const char* SelectKeysSql = "SELECT key FROM prefs";
const char* SelectOneSql = "SELECT key, value FROM prefs WHERE key = ?1";
const char* UpsertSql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
const char* RemoveSql = "DELETE FROM prefs WHERE key = ?1";
const char* RemoveAllSql = "DELETE FROM prefs";

// Extended codes hold the primary one in their low byte: 1032, a special case of read-only, gives
// 1032 & 0xff = 8, which is SQLITE_READONLY.
int Primary(int rc) { return rc & 0xff; }

// The message belongs to the connection's latest call, so this has to run before the next call on
// db. Without a connection only the code's general text is left.
std::string ErrorText(sqlite3* db, int rc) {
    if (db) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// Runs one statement that may return a row; `firstText` gets the first column of the first row.
int RunQuery(sqlite3* db, const char* sql, std::string* firstText, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorText(db, rc);
        sqlite3_finalize(stmt);
        return rc;
    }
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (firstText) {
            // The text belongs to the statement and goes with it at finalize, so it is copied now.
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstText = text ? reinterpret_cast<const char*>(text) : "";
        }
        // A row and no row both count as success. With no row, firstText keeps what it held
        // before.
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    } else {
        error = ErrorText(db, rc);
    }
    sqlite3_finalize(stmt);
    return rc;
}

// What the checks before opening need of a file's header.
struct FileStart {
    std::size_t size = 0;     // bytes there, up to the header's size
    bool sqlite = false;      // begins with SQLite's magic text
    bool newerWrite = false;  // needs a newer file format to be written (header byte 18)
    bool newerRead = false;   // needs a newer file format to be read (header byte 19)
};

// Reads the start of a file; false, with errno telling why, when it cannot be opened.
bool ReadStart(const std::string& filePath, FileStart& start) {
    std::FILE* file = std::fopen(filePath.c_str(), "rb");
    if (!file) return false;
    unsigned char header[SqliteHeaderSize] = {};
    start.size = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    start.sqlite = start.size >= sizeof SqliteMagic && std::memcmp(header, SqliteMagic, sizeof SqliteMagic) == 0;
    // Format 1 is the rollback journal and 2 the write-ahead log; anything higher is unknown here.
    // Bytes 18 and 19 exist only when at least 20 were read.
    start.newerWrite = start.size >= 20 && header[18] > 2;
    start.newerRead = start.size >= 20 && header[19] > 2;
    return true;
}

// The file as an absolute path for SQLite; the path as given when it cannot be made absolute.
std::string AbsolutePath(const std::string& filePath) {
    std::error_code ec;
    std::string absolute = fs::absolute(filePath, ec).string();
    return ec ? filePath : absolute;
}

std::string FolderOf(const std::string& filePath) {
    fs::path folder = fs::path(filePath).parent_path();
    // A bare file name has no parent part; its folder is the working directory.
    return folder.empty() ? std::string(".") : folder.string();
}

bool CanAccess(const std::string& path, bool write) {
#ifndef _WIN32
    return ::access(path.c_str(), write ? W_OK : R_OK) == 0;
#else
    (void)path;
    (void)write;
    // On Windows the answer is yes without asking; a missing right then shows up when SQLite opens
    // or writes the file.
    return true;
#endif
}

// "file:" URI of an absolute path with every byte outside the plain ones percent-encoded, so that
// nothing in a folder's name can add a query or a fragment.
std::string FileUri(const std::string& absolutePath, const char* query) {
    std::string path = absolutePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');  // "C:/x" -> "/C:/x"
    std::string uri = "file:";
    for (char c : path) {
        // isalnum is undefined for negative values, which a plain char can hold for bytes above
        // 127.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~' || c == ':') {
            uri += c;
        } else {
            // A folder named "a?b" becomes "a%3Fb"; left as it is, the question mark would start
            // the query.
            uri += fmt::format("%{:02X}", byte);
        }
    }
    uri += query;
    return uri;
}

// The connection refuses what a planted schema could make it run, and every statement it runs is
// one of ours.
void Configure(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    // Another program's short lock is waited out for up to 100 ms before a call gives SQLITE_BUSY.
    sqlite3_busy_timeout(db, 100);
    // Defensive mode bars SQL from writing to the schema table. The three settings after it turn
    // off triggers and views and keep the schema from calling functions that are not marked
    // harmless.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// A multi-line report of SQLite as one short line for the log.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            line += "; ";
        } else {
            line += c;
        }
    }
    if (line.size() > 200) line = line.substr(0, 200) + "...";
    return line;
}

// "<file>.<label>-<date>", with a number added when that name is taken.
std::string FreeNameBeside(const std::string& filePath, std::string_view label) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const std::string base = fmt::format("{}.{}-{:%Y%m%d-%H%M%S}", filePath, label, fmt::localtime(now));
    std::error_code ec;
    std::string name = base;
    // The second file in the same second gets "-2", the third "-3". exists gives false on an error
    // as well, so the loop ends then too.
    for (int n = 2; fs::exists(name, ec); ++n) name = fmt::format("{}-{}", base, n);
    return name;
}

// The reset ends the statement's run and readies it for the next one. Clearing the bindings drops
// pointers into the batch, which are valid only during Write.
bool Run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

}  // namespace

SqliteStorage::SqliteStorage(std::string filePath) : path_(std::move(filePath)) {}

SqliteStorage::~SqliteStorage() { Close(); }

PrefsStorage::Access SqliteStorage::Load(std::vector<PrefsEntry>& out) {
    Close();
    out.clear();
    Problem problem;
    OpenResult result = OpenFile(out, problem);
    if (result == OpenResult::Ok) return Access::ReadWrite;
    // OpenFile has logged this case itself and left the values it could read in out. Only damaged
    // and foreign files go on from here.
    if (result == OpenResult::Kept) return Access::ReadOnly;

    out.clear();
    const bool damaged = result == OpenResult::Damaged;
    const std::string what =
        damaged ? "is damaged (" + problem.what + ")" : "holds what the game never makes (" + problem.what + ")";
    std::string moveError;
    // OpenFile has closed its connection by now, which Windows needs before the file can be
    // renamed.
    const std::string asidePath = MoveAside(path_, damaged ? "corrupt" : "foreign", moveError);
    if (asidePath.empty()) {
        Log::Error("[PREFS] The preference store '" + path_ + "' " + what + " and could not be moved aside (" +
                   moveError + "); it is kept as it is." + CannotSave + " Move the file away to start over.");
        return Access::ReadOnly;
    }
    Log::Error("[PREFS] The preference store '" + path_ + "' " + what + "; it was moved to '" + asidePath +
               "', where it is kept, and the game starts with empty preferences.");
    // The path is free now, so this normally makes a new file. There is no third try: a file that
    // is bad again leaves the run in memory instead of filling the folder with files set aside.
    result = OpenFile(out, problem);
    if (result == OpenResult::Damaged || result == OpenResult::Foreign) {
        out.clear();
        Log::Error("[PREFS] A new preference store could not be set up at '" + path_ + "' (" + problem.what + ")." +
                   CannotSave);
    }
    return result == OpenResult::Ok ? Access::ReadWrite : Access::ReadOnly;
}

// Decides whether a file may be moved away, so only codes that speak of its contents give Damaged;
// locks, a full disk or missing rights give Kept. It reads the message and the system's error from
// the connection, so it must run before that is closed.
SqliteStorage::OpenResult SqliteStorage::Classify(sqlite3* db, int rc, Problem& problem) const {
    problem.rc = rc;
    problem.osError = db ? sqlite3_system_errno(db) : 0;
    problem.what = ErrorText(db, rc);
    switch (Primary(rc)) {
        case SQLITE_CORRUPT:
            return OpenResult::Damaged;
        case SQLITE_NOTADB:
            // With SQLite's own header, the file is one that this SQLite does not understand, not a
            // broken one.
            return sqliteHeader_ ? OpenResult::Kept : OpenResult::Damaged;
        default:
            return OpenResult::Kept;
    }
}

void SqliteStorage::ReportKept(const Problem& problem, bool loaded) const {
    const int primary = Primary(problem.rc);
    const int os = problem.osError;
    std::string cause, advice;
    // The first match wins, and the system's own code is asked before SQLite's, which may report a
    // full disk or a denied right as a general I/O or open error.
    if (os == ENOSPC || primary == SQLITE_FULL) {
        cause = "the disk is full";
        advice = "Free some disk space and start the game again to go on saving.";
    } else if (os == EACCES || os == EPERM || primary == SQLITE_PERM || primary == SQLITE_AUTH) {
        cause = "permission denied";
        advice = "Give the file and its folder back to your user, then start the game again.";
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        cause = "another program holds it locked";
        advice = "Close the other program, then start the game again.";
    } else if (primary == SQLITE_READONLY) {
        cause = "it cannot be written";
        advice = "Make the file and its folder writable, then start the game again.";
    } else if (primary == SQLITE_NOMEM) {
        cause = "there is not enough memory";
        advice = "Close other programs, then start the game again.";
    } else if (primary == SQLITE_NOTADB) {
        cause = "this version of the game cannot read it";
        advice = "Update the game, or start over with --reset-progress (which keeps this file).";
    } else if (primary == SQLITE_TOOBIG) {
        cause = "it holds a key longer than any the game writes";
        advice = "Start over with --reset-progress (which keeps this file).";
    } else {
        cause = "it cannot be read or written";
        advice = "Check the disk, then start the game again.";
    }
    Log::Error("[PREFS] Cannot use the preference store '" + path_ + "': " + cause + " (" + OneLine(problem.what) +
               "). The file is kept as it is" + (loaded ? "; the stored values were loaded." : ".") + CannotSave + " " +
               advice);
}

// Ok leaves db_ open; with other results no connection stays behind. Kept has written its own log
// line, while Damaged and Foreign only fill in problem and leave the report and the move to Load.
SqliteStorage::OpenResult SqliteStorage::OpenFile(std::vector<PrefsEntry>& out, Problem& problem) {
    const std::string& filePath = path_;
    if (filePath.empty()) {
        Log::Error(std::string("[PREFS] No file was given for the preference store.") + CannotSave);
        return OpenResult::Kept;
    }
    openPath_ = AbsolutePath(filePath);
    std::error_code ec;
    const fs::file_status status = fs::status(filePath, ec);
    const bool exists = fs::exists(status);
    const std::string folder = FolderOf(filePath);

    if (fs::is_directory(status)) {
        Log::Error("[PREFS] Cannot use '" + filePath + "' as the preference store: it is a folder." + CannotSave);
        return OpenResult::Kept;
    }
    if (exists && !fs::is_regular_file(status)) {
        Log::Error("[PREFS] Cannot use '" + filePath + "' as the preference store: it is not a regular file." +
                   CannotSave);
        return OpenResult::Kept;
    }
    if (!fs::is_directory(folder, ec)) {
        Log::Error("[PREFS] Cannot create the preference store '" + filePath + "': the folder '" + folder +
                   "' does not exist." + CannotSave);
        return OpenResult::Kept;
    }

    // Cleared for each try, because Load may call this twice and Classify reads it.
    sqliteHeader_ = false;
    if (exists) {
        FileStart start;
        if (!ReadStart(filePath, start)) {
            // Saved at once, as building the message could change errno.
            const int error = errno;
            Log::Error("[PREFS] Cannot read the preference store '" + filePath + "': " + std::strerror(error) +
                       ". The file is kept as it is." + CannotSave +
                       (error == EACCES || error == EPERM
                            ? " Give the file back to your user (its owner or permissions), then start the game again."
                            : " Start the game again once the file can be read."));
            return OpenResult::Kept;
        }
        sqliteHeader_ = start.sqlite;
        // SQLite takes a file too short for its header as a new, empty database; but a store once
        // written is never that short, so its contents were lost. Say so (unless the journal beside it
        // holds them).
        if (start.size < SqliteHeaderSize) {
            bool journalled = false;
            for (const char* suffix : {"-wal", "-journal"}) {
                const std::uintmax_t size = fs::file_size(filePath + suffix, ec);
                // On an error, such as a missing journal, file_size returns the largest possible
                // number, so ec has to be checked along with the size.
                journalled = journalled || (!ec && size > 0);
            }
            if (!journalled) {
                problem.what = "the file is empty or cut short";
                return OpenResult::Damaged;
            }
        }
        if (sqliteHeader_ && (start.newerWrite || start.newerRead)) {
            // The write mark alone still allows reading, so the values are loaded for this run.
            // The read mark rules that out as well.
            const bool loaded = !start.newerRead && LoadReadOnly(out);
            Log::Error("[PREFS] The preference store '" + filePath +
                       "' was written by a newer version of the game, which this version cannot use. The file is "
                       "kept as it is" +
                       (loaded ? "; the stored values were loaded." : ".") + CannotSave +
                       " Update the game to go on with this progress.");
            return OpenResult::Kept;
        }
    }

    // A writable file is not enough: SQLite makes its journals beside it, so the folder must be
    // writable too. Since this returns without opening db_, later Write calls fail.
    const bool folderWritable = CanAccess(folder, true);
    if (!folderWritable || (exists && !CanAccess(filePath, true))) {
        const bool loaded = exists && LoadReadOnly(out);
        Log::Error(
            "[PREFS] Cannot save to '" + filePath + "': " +
            (folderWritable ? std::string("the file is read-only") : "the folder '" + folder + "' is read-only") +
            (loaded ? "; the stored values were loaded." : ".") + CannotSave +
            " Make it writable for your user, then start the game again.");
        return OpenResult::Kept;
    }

    sqlite3* db = nullptr;
    // A file that was there and vanishes before the open gives an error rather than a silent empty
    // store. NOMUTEX in the open leaves out SQLite's own locking, so two threads must not use the
    // connection at once.
    const int createFlag = exists ? 0 : SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(openPath_.c_str(), &db, SQLITE_OPEN_READWRITE | createFlag | SQLITE_OPEN_NOMUTEX, nullptr);
    // Whatever goes wrong from here: a file SQLite proves damaged goes aside; anything else keeps it,
    // with the values that could be read.
    auto fail = [&](int code) {
        OpenResult result = Classify(db, code, problem);
        // sqlite3_close refuses while statements are left, so they go first. Finalizing a null one
        // does nothing, so this works wherever the setup stopped.
        FinalizeStatements();
        sqlite3_close(db);
        if (result != OpenResult::Kept) {
            out.clear();
            return result;
        }
        // Rows that were read before the failure are kept as they are. Only with none is the file
        // read again without writing.
        if (out.empty() && exists) LoadReadOnly(out);
        ReportKept(problem, !out.empty());
        return result;
    };
    if (rc != SQLITE_OK) return fail(rc);
    Configure(db);

    // Reading first: a file that is not a sound database says so here, before anything is written.
    std::string error, check;
    rc = RunQuery(db, "PRAGMA quick_check", &check, error);
    if (rc != SQLITE_OK) return fail(rc);
    // Damage found by the check comes back as text in a row with a code of SQLITE_OK, so the code
    // and the text are both tested.
    if (check != "ok") {
        sqlite3_close(db);
        problem.what = "integrity check: " + OneLine(check);
        return OpenResult::Damaged;
    }

    // Only the game's own table may be there: a trigger, a view, an index or another shape of table
    // was put there by something else, and is set aside without being run.
    sqlite3_stmt* schema = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &schema, nullptr);
    bool hasTable = false;
    std::string foreign;
    // A failed prepare never enters the loop. Inside, it ends with SQLITE_DONE after the last row
    // or with an error, and the test after the loop tells the two apart.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(schema)) != SQLITE_ROW) break;
        auto text = [&](int column) {
            const unsigned char* t = sqlite3_column_text(schema, column);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        const std::string type = text(0), name = text(1), sql = text(2);
        // Type, name and text must all match. WITHOUT ROWID keeps the key in the table itself, so
        // no automatic index is listed as a second object. A file with no objects is not foreign:
        // hasTable stays false and the table is made further down.
        if (type == "table" && name == "prefs" && sql == OurTableSql) {
            hasTable = true;
        } else if (foreign.empty()) {
            foreign = type == "table" && name == "prefs" ? "a table 'prefs' of another shape"
                                                         : "a " + type + " named '" + OneLine(name) + "'";
        }
    }
    sqlite3_finalize(schema);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) return fail(rc);
    if (!foreign.empty()) {
        sqlite3_close(db);
        problem.what = foreign;
        return OpenResult::Foreign;
    }
    if (hasTable) {
        rc = LoadRows(db, out);
        if (rc != SQLITE_OK) {
            // Half a table must not pass for the whole: fail reads the file again only when out is
            // empty.
            out.clear();
            return fail(rc);
        }
    }

    std::string mode;
    rc = RunQuery(db, "PRAGMA journal_mode=WAL", &mode, error);
    // SQLite answers with the mode now in force and gives no error when it differs from the one
    // asked for, so the text is compared.
    if (rc == SQLITE_OK && mode != "wal") {
        Log::Warning("[PREFS] The write-ahead journal is not available for '" + filePath + "'; using journal mode '" +
                     mode + "'.");
    }
    // With the write-ahead log, NORMAL does not sync at each commit: a power cut may lose the
    // latest batches but leaves the database consistent.
    if (rc == SQLITE_OK) rc = RunQuery(db, "PRAGMA synchronous=NORMAL", nullptr, error);
    if (rc == SQLITE_OK) rc = RunQuery(db, CreateTableSql, nullptr, error);
    if (rc != SQLITE_OK) return fail(rc);

    struct Statement {
        sqlite3_stmt** target;
        const char* sql;
    };
    // IMMEDIATE takes the write lock at the start, so a lock held by another program stops a batch
    // before its first change. Each target is the member that receives its statement.
    const Statement statements[] = {{&begin_, "BEGIN IMMEDIATE"}, {&commit_, "COMMIT"},  {&rollback_, "ROLLBACK"},
                                    {&upsert_, UpsertSql},        {&remove_, RemoveSql}, {&removeAll_, RemoveAllSql}};
    for (const Statement& s : statements) {
        // PERSISTENT tells SQLite that the statement will be kept and used many times. If one
        // cannot be prepared, fail finalizes those already made.
        rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    // Set last, because Write and KeepCopy take a non-null db_ as the sign that everything is
    // ready. Until here, fail closes the local pointer.
    db_ = db;
    return OpenResult::Ok;
}

namespace {

// One row into an entry; false for a value of a kind the game never stores.
bool ReadRow(sqlite3_stmt* stmt, PrefsEntry& entry) {
    const unsigned char* keyText = sqlite3_column_text(stmt, 0);
    if (!keyText) return false;
    // The type is asked before the value is read, since reading it as another type may convert it.
    switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
            // SQLite's integers have 64 bits. A stored 3000000000 does not fit an int, so the row
            // counts as unknown instead of being cut to another number.
            if (v < INT32_MIN || v > INT32_MAX) return false;
            entry.type = PrefsType::Int;
            entry.intValue = static_cast<int>(v);
            break;
        }
        case SQLITE_FLOAT:
            entry.type = PrefsType::Float;
            entry.floatValue = static_cast<float>(sqlite3_column_double(stmt, 1));
            break;
        case SQLITE_TEXT: {
            entry.type = PrefsType::String;
            const unsigned char* text = sqlite3_column_text(stmt, 1);
            // The length comes from SQLite, so a text with a NUL inside stays whole. It is asked
            // after the text, whose fetching may convert it.
            entry.stringValue.assign(reinterpret_cast<const char*>(text),
                                     static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
            break;
        }
        // NULL and blobs end here.
        default:
            return false;
    }
    entry.key.assign(reinterpret_cast<const char*>(keyText), static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    return true;
}

// Steps a prepared statement to its end, adding each row; returns SQLite's code (SQLITE_OK at the end).
int ReadRows(sqlite3_stmt* stmt, std::vector<PrefsEntry>& out, int& unknownKinds) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        PrefsEntry entry;
        if (ReadRow(stmt, entry)) {
            out.push_back(std::move(entry));
        } else {
            ++unknownKinds;
        }
    }
    // The end of the rows becomes SQLITE_OK, so callers have one code to test.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

// Reads the table with one query, and starts over key by key only when a value breaks the length
// limit. Skipped rows are counted and logged but do not make it fail. After an error, out may hold
// some of the rows, so both callers clear it.
int SqliteStorage::LoadRows(sqlite3* db, std::vector<PrefsEntry>& out) {
    // SQLite refuses to read a value above the length limit, so a huge one never reaches memory.
    const int oldLimit = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, LongestValue);
    int unknownKinds = 0, tooLong = 0;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, SelectAllSql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = ReadRows(stmt, out, unknownKinds);
    sqlite3_finalize(stmt);
    stmt = nullptr;
    // The error ends the whole query, so rows after the long one would be lost with it.
    if (Primary(rc) == SQLITE_TOOBIG) {
        // Some value is too long: read the rows one by one, leaving out only those.
        out.clear();
        unknownKinds = 0;
        std::vector<std::string> keys;
        rc = sqlite3_prepare_v2(db, SelectKeysSql, -1, &stmt, nullptr);
        while (rc == SQLITE_OK) {
            if ((rc = sqlite3_step(stmt)) != SQLITE_ROW) break;
            const unsigned char* key = sqlite3_column_text(stmt, 0);
            if (key) keys.emplace_back(reinterpret_cast<const char*>(key), sqlite3_column_bytes(stmt, 0));
            rc = SQLITE_OK;
        }
        // A key that is itself too long ends the loop with SQLITE_TOOBIG. That is not forgiven: it
        // is returned, and ReportKept has a text for it.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_finalize(stmt);
        stmt = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, SelectOneSql, -1, &stmt, nullptr);
        for (std::size_t i = 0; rc == SQLITE_OK && i < keys.size(); ++i) {
            // The key list does not change while the statement runs, so SQLite can use the bytes
            // without copying them.
            sqlite3_bind_text(stmt, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
            rc = ReadRows(stmt, out, unknownKinds);
            if (Primary(rc) == SQLITE_TOOBIG) {
                // Only this row is given up. The reset after it clears the failed run, so that the
                // next key can be bound.
                ++tooLong;
                rc = SQLITE_OK;
            }
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    }
    // Put back before the error return, as the connection may go on to serve Write.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, oldLimit);
    if (rc != SQLITE_OK) return rc;
    if (unknownKinds > 0) {
        Log::Warning(fmt::format("[PREFS] Ignored {} stored values of an unknown kind in '{}'.", unknownKinds, path_));
    }
    if (tooLong > 0) {
        Log::Warning(
            fmt::format("[PREFS] Ignored {} stored values longer than {} bytes in '{}'; the game never "
                        "writes values that long.",
                        tooLong, LongestValue, path_));
    }
    return SQLITE_OK;
}

// True with the rows in out, or false with out empty and the reason of the last try in error. It
// works on openPath_, which must be set before, and on connections of its own that are closed on
// each way out, so db_ is not touched.
bool SqliteStorage::LoadReadOnly(std::vector<PrefsEntry>& out, std::string* error, bool fileAlone) {
    // A plain read-only open reads an unfinished journal when one lies beside the file; where that
    // cannot work (no room or no right to make the journal's index), the file alone is read as it
    // stands.
    for (bool immutable : {false, true}) {
        if (!immutable && fileAlone) continue;
        sqlite3* db = nullptr;
        // immutable=1 promises that the file will not change: SQLite then takes no locks and looks
        // at no journal, so changes still waiting in one are not seen.
        const std::string name = immutable ? FileUri(openPath_, "?immutable=1") : openPath_;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        std::string why, check;
        if (rc == SQLITE_OK) {
            Configure(db);
            rc = RunQuery(db, "PRAGMA quick_check", &check, why);
            if (rc == SQLITE_OK && check != "ok") why = "integrity check: " + OneLine(check);
            if (rc == SQLITE_OK && check == "ok") {
                std::string tables;
                rc = RunQuery(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", &tables, why);
                // Asked first because selecting from a missing table would be an error, and that
                // would look like a broken file.
                if (rc == SQLITE_OK && tables == "0") {
                    sqlite3_close(db);
                    return true;  // a store made but never written
                }
                if (rc == SQLITE_OK) rc = LoadRows(db, out);
                if (rc == SQLITE_OK) {
                    sqlite3_close(db);
                    return true;
                }
                why = ErrorText(db, rc);
            }
        } else {
            why = ErrorText(db, rc);
        }
        if (error) *error = why;
        // Drops the rows of a failed try, or the next one would add them a second time. The close
        // after it is needed even when the open failed, since SQLite may still have made a handle.
        out.clear();
        sqlite3_close(db);
    }
    return false;
}

// Runs checks like those of OpenFile, but puts the reason in error instead of logging it, and
// neither moves the file nor makes one.
bool SqliteStorage::ReadOnlyLoad(const std::string& filePath, std::vector<PrefsEntry>& out, std::string& error) {
    out.clear();
    std::error_code ec;
    const fs::file_status status = fs::status(filePath, ec);
    // No file is a success with no entries: nothing has been saved yet.
    if (!fs::exists(status)) return true;
    if (fs::is_directory(status)) {
        error = "it is a folder";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        error = "it is not a regular file";
        return false;
    }
    FileStart start;
    if (!ReadStart(filePath, start)) {
        error = std::string("it cannot be read: ") + std::strerror(errno);
        return false;
    }
    // The size test stands first because file_size sets the ec that the second test reads.
    const bool journalled = fs::file_size(filePath + "-wal", ec) > 0 && !ec;
    if (start.size < SqliteHeaderSize && !journalled) {
        error = "it is damaged (empty or cut short)";
        return false;
    }
    // A file too short for the magic text gets here only with a journal beside it; SQLite then
    // decides whether the two make a store.
    if (start.size >= sizeof SqliteMagic && !start.sqlite) {
        error = "it is damaged (not an SQLite file)";
        return false;
    }
    if (start.newerWrite || start.newerRead) {
        error = "it was written by a newer version of the game";
        return false;
    }
    SqliteStorage reader(filePath);
    reader.openPath_ = AbsolutePath(filePath);
    // Without a journal beside it the file alone is the whole store, and reading it so makes nothing.
    std::string why;
    if (reader.LoadReadOnly(out, &why, !journalled)) return true;
    error = "it cannot be read (" + why + ")";
    return false;
}

std::string SqliteStorage::MoveAside(const std::string& filePath, std::string_view label, std::string& error) {
    std::string asidePath = FreeNameBeside(filePath, label);
    // The new name lies in the same folder, so the rename stays on one file system. The main file
    // goes first: if it cannot move, nothing has been changed, and the empty result makes Load
    // leave it in place.
    if (std::rename(filePath.c_str(), asidePath.c_str()) != 0) {
        error = std::strerror(errno);
        return {};
    }
    // The journals belong to the file set aside; left behind, SQLite would replay them into the new one.
    // One that cannot be moved is copied to its store's side before it goes.
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string journal = filePath + suffix;
        if (!fs::exists(journal, ec)) continue;
        if (std::rename(journal.c_str(), (asidePath + suffix).c_str()) == 0) continue;
        fs::copy_file(journal, asidePath + suffix, fs::copy_options::overwrite_existing, ec);
        fs::remove(journal, ec);
    }
    return asidePath;
}

// Runs the whole batch between BEGIN and COMMIT. The first step that fails clears ok, which skips
// the rest, and the end rolls back, so the file keeps its earlier values.
bool SqliteStorage::Write(const PrefsBatch& batch, std::string& error) {
    if (!db_) {
        error = "the store is closed";
        return false;
    }
    bool ok = Run(begin_);
    if (!ok) error = sqlite3_errmsg(db_);
    // Part of the same transaction, so a later failure brings the removed values back.
    if (ok && batch.removeAllFirst) ok = Run(removeAll_);
    // Changes run in the order of the batch: when a key comes twice, the later change counts.
    for (auto it = batch.changes.begin(); ok && it != batch.changes.end(); ++it) {
        const PrefsChange& change = *it;
        if (change.removed) {
            // SQLITE_STATIC lets SQLite use the batch's own bytes. They live as long as this call,
            // and Run drops the binding before it ends.
            sqlite3_bind_text(remove_, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
            ok = Run(remove_);
            continue;
        }
        sqlite3_bind_text(upsert_, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
        switch (change.type) {
            case PrefsType::Int:
                sqlite3_bind_int(upsert_, 2, change.intValue);
                break;
            case PrefsType::Float:
                // A float fits into a double exactly, so the cast back in ReadRow gives the same
                // number.
                sqlite3_bind_double(upsert_, 2, static_cast<double>(change.floatValue));
                break;
            case PrefsType::String:
                sqlite3_bind_text(upsert_, 2, change.stringValue.data(), static_cast<int>(change.stringValue.size()),
                                  SQLITE_STATIC);
                break;
        }
        ok = Run(upsert_);
    }
    if (ok) ok = Run(commit_);
    if (!ok) {
        // Taken before the rollback, which would replace the connection's message with its own.
        if (error.empty()) error = sqlite3_errmsg(db_);
        // Zero means the transaction is still open. A BEGIN that failed never opened one, and
        // SQLite ends it by itself after some errors; a ROLLBACK would then only fail.
        if (sqlite3_get_autocommit(db_) == 0) Run(rollback_);
    }
    return ok;
}

std::string SqliteStorage::KeepCopy(std::string_view label, std::string& error) {
    if (!db_) {
        error = "the store is closed";
        return {};
    }
    std::string copyPath = FreeNameBeside(path_, label);
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(copyPath.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        // The backup reads through the open connection, so it includes what still lies in the
        // write-ahead log, which copying the file alone would miss.
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        if (backup) {
            // -1 copies all pages in one step.
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
        // Errors of the backup, including a failed start, are left on the receiving connection, so
        // its code speaks for the whole copy.
        rc = sqlite3_errcode(copy);
    }
    if (rc != SQLITE_OK) {
        error = ErrorText(copy, rc);
        // Closed before the removal, because Windows does not delete an open file, and after the
        // error text was taken from it. The unfinished copy does not stay behind.
        sqlite3_close(copy);
        std::error_code ec;
        fs::remove(copyPath, ec);
        return {};
    }
    sqlite3_close(copy);
    return copyPath;
}

void SqliteStorage::FinalizeStatements() {
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &remove_, &removeAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

void SqliteStorage::Close() {
    // Load and the destructor call this whether or not a file is open, so a closed store is no
    // error.
    if (!db_) return;
    // Statements left over would make sqlite3_close refuse and keep the connection, and with it
    // the file, open.
    FinalizeStatements();
    sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace engine
