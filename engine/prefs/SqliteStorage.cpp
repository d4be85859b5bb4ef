// SqliteStorage: opening and checking the file, reading it, writing batches, and the recovery from
// bad files.
#include "engine/prefs/SqliteStorage.h"

#include <sqlite3.h>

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

constexpr const char* CannotSave = " Progress cannot be saved; playing on in memory.";
constexpr std::uintmax_t SqliteHeaderSize = 100;  // bytes at the start of every SQLite file

const char* CreateTableSql = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
const char* SelectAllSql = "SELECT key, value FROM prefs";
const char* UpsertSql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
const char* RemoveSql = "DELETE FROM prefs WHERE key = ?1";
const char* RemoveAllSql = "DELETE FROM prefs";

int Primary(int rc) { return rc & 0xff; }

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
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *firstText = text ? reinterpret_cast<const char*>(text) : "";
        }
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    } else {
        error = ErrorText(db, rc);
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Problems met while reading a file that say the file itself is bad, not the disk or the folder.
bool IsDamagedWhileReading(int rc) {
    switch (Primary(rc)) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_FORMAT:
        case SQLITE_RANGE:
            return true;
        default:
            return false;
    }
}

bool IsDamagedWhileWriting(int rc) { return Primary(rc) == SQLITE_CORRUPT || Primary(rc) == SQLITE_NOTADB; }

std::string FolderOf(const std::string& filePath) {
    fs::path folder = fs::path(filePath).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

bool CanAccess(const std::string& path, bool write) {
#ifndef _WIN32
    return ::access(path.c_str(), write ? W_OK : R_OK) == 0;
#else
    (void)path;
    (void)write;
    return true;
#endif
}

// "file:" URI of a path, with the characters that URIs treat specially escaped.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            uri += c;
        }
    }
    uri += query;
    return uri;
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
    for (int n = 2; fs::exists(name, ec); ++n) name = fmt::format("{}-{}", base, n);
    return name;
}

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
    std::string reason;
    OpenResult result = OpenFile(out, reason);
    if (result == OpenResult::Ok) return Access::ReadWrite;
    if (result == OpenResult::Unusable) return Access::ReadOnly;

    out.clear();
    std::string asidePath, moveError;
    if (!MoveAside(asidePath, moveError)) {
        Log::Error("[PREFS] The preference store '" + path_ + "' is damaged (" + reason +
                   ") and could not be moved aside (" + moveError + ")." + CannotSave);
        return Access::ReadOnly;
    }
    Log::Error("[PREFS] The preference store '" + path_ + "' is damaged (" + reason + "); moved it to '" + asidePath +
               "' and started with empty preferences.");
    result = OpenFile(out, reason);
    if (result == OpenResult::Damaged) {
        out.clear();
        Log::Error("[PREFS] A new preference store could not be set up at '" + path_ + "' (" + reason + ")." +
                   CannotSave);
    }
    return result == OpenResult::Ok ? Access::ReadWrite : Access::ReadOnly;
}

SqliteStorage::OpenResult SqliteStorage::OpenFile(std::vector<PrefsEntry>& out, std::string& reason) {
    const std::string& filePath = path_;
    if (filePath.empty()) {
        Log::Error(std::string("[PREFS] No file was given for the preference store.") + CannotSave);
        return OpenResult::Unusable;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(filePath, ec);
    const bool exists = fs::exists(status);
    const std::string folder = FolderOf(filePath);

    if (fs::is_directory(status)) {
        Log::Error("[PREFS] Cannot use '" + filePath + "' as the preference store: it is a folder." + CannotSave);
        return OpenResult::Unusable;
    }
    if (exists && !fs::is_regular_file(status)) {
        Log::Error("[PREFS] Cannot use '" + filePath + "' as the preference store: it is not a regular file." +
                   CannotSave);
        return OpenResult::Unusable;
    }
    if (!fs::is_directory(folder, ec)) {
        Log::Error("[PREFS] Cannot create the preference store '" + filePath + "': the folder '" + folder +
                   "' does not exist." + CannotSave);
        return OpenResult::Unusable;
    }
    if (exists && !CanAccess(filePath, false)) {
        reason = std::string("the file cannot be read: ") + std::strerror(errno);
        return OpenResult::Damaged;
    }
    // SQLite takes a file too short for its header as a new, empty database; but a store once written
    // is never that short, so its contents were lost. Say so (unless the journal beside it holds them).
    if (exists && fs::file_size(filePath, ec) < SqliteHeaderSize && !ec) {
        bool journalled = false;
        for (const char* suffix : {"-wal", "-journal"}) {
            const std::uintmax_t size = fs::file_size(filePath + suffix, ec);
            journalled = journalled || (!ec && size > 0);
        }
        if (!journalled) {
            reason = "the file is empty or cut short";
            return OpenResult::Damaged;
        }
    }
    ec.clear();
    const bool folderWritable = CanAccess(folder, true);
    if (!folderWritable || (exists && !CanAccess(filePath, true))) {
        const bool loaded = exists && LoadReadOnly(out);
        Log::Error(
            "[PREFS] Cannot save to '" + filePath + "': " +
            (folderWritable ? std::string("the file is read-only") : "the folder '" + folder + "' is read-only") +
            (loaded ? "; the stored values were loaded." : ".") + CannotSave);
        return OpenResult::Unusable;
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        const std::string error = ErrorText(db, rc);
        sqlite3_close(db);
        if (exists) {
            reason = "it cannot be opened: " + error;
            return OpenResult::Damaged;
        }
        Log::Error("[PREFS] Cannot create the preference store '" + filePath + "' (" + error + ")." + CannotSave);
        return OpenResult::Unusable;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 100);

    // Reading first: a file that is not a sound database says so here, before anything is written.
    std::string error, check;
    rc = RunQuery(db, "PRAGMA quick_check", &check, error);
    if (rc != SQLITE_OK || check != "ok") {
        sqlite3_close(db);
        if (rc == SQLITE_OK) {
            reason = "integrity check: " + OneLine(check);
            return OpenResult::Damaged;
        }
        if (IsDamagedWhileReading(rc)) {
            reason = error;
            return OpenResult::Damaged;
        }
        Log::Error("[PREFS] Cannot open the preference store '" + filePath + "' (" + error + ")." + CannotSave);
        return OpenResult::Unusable;
    }

    // The layout is checked, and the values read, before anything is written, so a file that turns out
    // to belong to something else is set aside exactly as it was found.
    std::string tables;
    rc = RunQuery(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", &tables, error);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        reason = error;
        return OpenResult::Damaged;
    }
    if (tables != "0") {
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db, UpsertSql, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) {
            reason = "not a preference store: " + ErrorText(db, rc);
            sqlite3_close(db);
            return OpenResult::Damaged;
        }
        if (!LoadRows(db, out, reason)) {
            sqlite3_close(db);
            out.clear();
            return OpenResult::Damaged;
        }
    }

    std::string mode;
    rc = RunQuery(db, "PRAGMA journal_mode=WAL", &mode, error);
    if (rc == SQLITE_OK && mode != "wal") {
        Log::Warning("[PREFS] The write-ahead journal is not available for '" + filePath + "'; using journal mode '" +
                     mode + "'.");
    }
    if (rc == SQLITE_OK) rc = RunQuery(db, "PRAGMA synchronous=NORMAL", nullptr, error);
    if (rc == SQLITE_OK) rc = RunQuery(db, CreateTableSql, nullptr, error);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        if (IsDamagedWhileWriting(rc)) {
            out.clear();
            reason = error;
            return OpenResult::Damaged;
        }
        Log::Error("[PREFS] Cannot write the preference store '" + filePath + "' (" + error + ")" +
                   (out.empty() ? "." : "; the stored values were loaded.") + CannotSave);
        return OpenResult::Unusable;
    }

    struct Statement {
        sqlite3_stmt** target;
        const char* sql;
    };
    const Statement statements[] = {{&begin_, "BEGIN IMMEDIATE"}, {&commit_, "COMMIT"},  {&rollback_, "ROLLBACK"},
                                    {&upsert_, UpsertSql},        {&remove_, RemoveSql}, {&removeAll_, RemoveAllSql}};
    for (const Statement& s : statements) {
        rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr);
        if (rc != SQLITE_OK) {
            // A database whose "prefs" table has another layout belongs to something else.
            reason = "not a preference store: " + ErrorText(db, rc);
            FinalizeStatements();
            sqlite3_close(db);
            out.clear();
            return OpenResult::Damaged;
        }
    }
    db_ = db;
    return OpenResult::Ok;
}

bool SqliteStorage::LoadRows(sqlite3* db, std::vector<PrefsEntry>& out, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, SelectAllSql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        reason = "not a preference store: " + ErrorText(db, rc);
        sqlite3_finalize(stmt);
        return false;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* keyText = sqlite3_column_text(stmt, 0);
        if (!keyText) {
            ++skipped;
            continue;
        }
        const int keyLength = sqlite3_column_bytes(stmt, 0);
        PrefsEntry entry;
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
                if (v < INT32_MIN || v > INT32_MAX) {
                    ++skipped;
                    continue;
                }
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
                entry.stringValue.assign(reinterpret_cast<const char*>(text),
                                         static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
                break;
            }
            default:
                ++skipped;
                continue;
        }
        entry.key.assign(reinterpret_cast<const char*>(keyText), static_cast<size_t>(keyLength));
        out.push_back(std::move(entry));
    }
    if (rc != SQLITE_DONE) {
        reason = ErrorText(db, rc);
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_finalize(stmt);
    if (skipped > 0) {
        Log::Warning(fmt::format("[PREFS] Ignored {} stored values of an unknown kind in '{}'.", skipped, path_));
    }
    return true;
}

bool SqliteStorage::LoadReadOnly(std::vector<PrefsEntry>& out) {
    // A plain read-only open reads an unfinished journal when one lies beside the file; with no way to
    // create one in a read-only folder, the file alone is read as it stands.
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = FileUri(path_, query);
        int rc =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            std::string error, check;
            rc = RunQuery(db, "PRAGMA quick_check", &check, error);
            if (rc == SQLITE_OK && check == "ok") {
                std::string reason;
                if (LoadRows(db, out, reason)) {
                    sqlite3_close(db);
                    return true;
                }
                out.clear();
            }
        }
        sqlite3_close(db);
    }
    return false;
}

bool SqliteStorage::MoveAside(std::string& asidePath, std::string& error) const {
    asidePath = FreeNameBeside(path_, "corrupt");
    if (std::rename(path_.c_str(), asidePath.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // The journals belong to the bad file; left behind, SQLite would replay them into the new one.
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string journal = path_ + suffix;
        if (!fs::exists(journal, ec)) continue;
        if (std::rename(journal.c_str(), (asidePath + suffix).c_str()) != 0) fs::remove(journal, ec);
    }
    return true;
}

bool SqliteStorage::Write(const PrefsBatch& batch, std::string& error) {
    if (!db_) {
        error = "the store is closed";
        return false;
    }
    bool ok = Run(begin_);
    if (!ok) error = sqlite3_errmsg(db_);
    if (ok && batch.removeAllFirst) ok = Run(removeAll_);
    for (auto it = batch.changes.begin(); ok && it != batch.changes.end(); ++it) {
        const PrefsChange& change = *it;
        if (change.removed) {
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
        if (error.empty()) error = sqlite3_errmsg(db_);
        if (sqlite3_get_autocommit(db_) == 0) Run(rollback_);
    }
    return ok;
}

std::string SqliteStorage::KeepCopy(std::string_view label, std::string& error) {
    if (!db_) {
        error = "the store is closed";
        return {};
    }
    const std::string copyPath = FreeNameBeside(path_, label);
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(copyPath.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        if (backup) {
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
        rc = sqlite3_errcode(copy);
    }
    if (rc != SQLITE_OK) {
        error = ErrorText(copy, rc);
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
    if (!db_) return;
    FinalizeStatements();
    sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace engine
