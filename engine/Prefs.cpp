// Prefs: the in-memory table, the SQLite file behind it, and the recovery from bad files.
#include "engine/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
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
constexpr int FirstRetrySpacing = 60;             // Flush calls, about a second of frames
constexpr int LongestRetrySpacing = 3600;

const char* CreateTableSql = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
const char* SelectAllSql = "SELECT key, value FROM prefs";
const char* UpsertSql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
const char* RemoveSql = "DELETE FROM prefs WHERE key = ?1";
const char* RemoveAllSql = "DELETE FROM prefs";

Prefs*& CurrentPointer() {
    static Prefs* current = nullptr;
    return current;
}

Prefs& DefaultStore() {
    static Prefs store;
    return store;
}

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

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

Prefs::Prefs() = default;

Prefs::~Prefs() {
    Close();
    if (CurrentPointer() == this) CurrentPointer() = nullptr;
}

Prefs& Prefs::Current() {
    Prefs* current = CurrentPointer();
    return current ? *current : DefaultStore();
}

void Prefs::SetCurrent(Prefs* prefs) { CurrentPointer() = prefs; }

// ---- values in memory ----

const Prefs::Slot* Prefs::Find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.deleted) return nullptr;
    return &it->second;
}

Prefs::Slot& Prefs::Prepare(std::string_view key, Type type) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Slot{}).first;
    Slot& slot = it->second;
    slot.type = type;
    slot.deleted = false;
    MarkDirty(slot);
    return slot;
}

void Prefs::MarkDirty(Slot& slot) {
    if (slot.dirty) return;
    slot.dirty = true;
    ++pendingCount_;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const Slot* slot = Find(key);
    return slot && slot->type == Type::Int ? slot->intValue : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    const Slot* slot = Find(key);
    return slot && slot->type == Type::Float ? slot->floatValue : defaultValue;
}

std::string Prefs::GetString(std::string_view key, const std::string& defaultValue) const {
    const Slot* slot = Find(key);
    return slot && slot->type == Type::String ? slot->stringValue : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
    const Slot* old = Find(key);
    if (old && old->type == Type::Int && old->intValue == value) return;
    Slot& slot = Prepare(key, Type::Int);
    slot.intValue = value;
    slot.floatValue = 0.0f;
    slot.stringValue.clear();
}

void Prefs::SetFloat(std::string_view key, float value) {
    const Slot* old = Find(key);
    // Compared bit for bit: -0 differs from 0, and a stored NaN equals itself.
    if (old && old->type == Type::Float && std::memcmp(&old->floatValue, &value, sizeof value) == 0) return;
    Slot& slot = Prepare(key, Type::Float);
    slot.floatValue = value;
    slot.intValue = 0;
    slot.stringValue.clear();
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    const Slot* old = Find(key);
    if (old && old->type == Type::String && old->stringValue == value) return;
    Slot& slot = Prepare(key, Type::String);
    slot.stringValue.assign(value.data(), value.size());
    slot.intValue = 0;
    slot.floatValue = 0.0f;
}

bool Prefs::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.deleted) return;
    Slot& slot = it->second;
    slot.deleted = true;
    slot.stringValue.clear();
    MarkDirty(slot);
}

void Prefs::DeleteAll() {
    values_.clear();
    pendingCount_ = 0;
    wipePending_ = true;
}

std::vector<Prefs::Entry> Prefs::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, slot] : values_) {
        if (slot.deleted) continue;
        entries.push_back({key, slot.type, slot.intValue, slot.floatValue, slot.stringValue});
    }
    return entries;
}

const char* Prefs::TypeName(Type type) {
    switch (type) {
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
        case Type::String:
            return "string";
    }
    return "?";
}

std::string Prefs::FormatEntry(const Entry& entry) {
    switch (entry.type) {
        case Type::Int:
            return fmt::format("{} int {}", entry.key, entry.intValue);
        case Type::Float:
            return fmt::format("{} float {}", entry.key, entry.floatValue);
        case Type::String:
            return fmt::format("{} string {}", entry.key, Escaped(entry.stringValue));
    }
    return entry.key;
}

// ---- the file ----

bool Prefs::Open(const std::string& filePath) {
    Close();
    values_.clear();
    pendingCount_ = 0;
    wipePending_ = false;
    writeFailing_ = false;
    retryWait_ = 0;
    retrySpacing_ = 0;
    path_ = filePath;

    std::string reason;
    OpenResult result = OpenFile(filePath, reason);
    if (result == OpenResult::Ok) return true;
    if (result == OpenResult::Unusable) return false;

    values_.clear();
    std::string asidePath, moveError;
    if (!MoveAside(filePath, asidePath, moveError)) {
        Log::Error("[PREFS] The preference store '" + filePath + "' is damaged (" + reason +
                   ") and could not be moved aside (" + moveError + ")." + CannotSave);
        return false;
    }
    Log::Error("[PREFS] The preference store '" + filePath + "' is damaged (" + reason + "); moved it to '" +
               asidePath + "' and started with empty preferences.");
    result = OpenFile(filePath, reason);
    if (result == OpenResult::Damaged) {
        values_.clear();
        Log::Error("[PREFS] A new preference store could not be set up at '" + filePath + "' (" + reason + ")." +
                   CannotSave);
    }
    return result == OpenResult::Ok;
}

Prefs::OpenResult Prefs::OpenFile(const std::string& filePath, std::string& reason) {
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
        const bool loaded = exists && LoadReadOnly(filePath);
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
        if (!LoadRows(db, reason)) {
            sqlite3_close(db);
            values_.clear();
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
            values_.clear();
            reason = error;
            return OpenResult::Damaged;
        }
        Log::Error("[PREFS] Cannot write the preference store '" + filePath + "' (" + error + ")" +
                   (values_.empty() ? "." : "; the stored values were loaded.") + CannotSave);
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
            values_.clear();
            return OpenResult::Damaged;
        }
    }
    db_ = db;
    return OpenResult::Ok;
}

bool Prefs::LoadRows(sqlite3* db, std::string& reason) {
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
        Slot slot;
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
                if (v < INT32_MIN || v > INT32_MAX) {
                    ++skipped;
                    continue;
                }
                slot.type = Type::Int;
                slot.intValue = static_cast<int>(v);
                break;
            }
            case SQLITE_FLOAT:
                slot.type = Type::Float;
                slot.floatValue = static_cast<float>(sqlite3_column_double(stmt, 1));
                break;
            case SQLITE_TEXT: {
                slot.type = Type::String;
                const unsigned char* text = sqlite3_column_text(stmt, 1);
                slot.stringValue.assign(reinterpret_cast<const char*>(text),
                                        static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
                break;
            }
            default:
                ++skipped;
                continue;
        }
        values_.insert_or_assign(std::string(reinterpret_cast<const char*>(keyText), static_cast<size_t>(keyLength)),
                                 std::move(slot));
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

bool Prefs::LoadReadOnly(const std::string& filePath) {
    // A plain read-only open reads an unfinished journal when one lies beside the file; with no way to
    // create one in a read-only folder, the file alone is read as it stands.
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = FileUri(filePath, query);
        int rc =
            sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            std::string error, check;
            rc = RunQuery(db, "PRAGMA quick_check", &check, error);
            if (rc == SQLITE_OK && check == "ok") {
                std::string reason;
                if (LoadRows(db, reason)) {
                    sqlite3_close(db);
                    return true;
                }
                values_.clear();
            }
        }
        sqlite3_close(db);
    }
    return false;
}

bool Prefs::MoveAside(const std::string& filePath, std::string& asidePath, std::string& error) const {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const std::string base = fmt::format("{}.corrupt-{:%Y%m%d-%H%M%S}", filePath, fmt::localtime(now));
    std::error_code ec;
    asidePath = base;
    for (int n = 2; fs::exists(asidePath, ec); ++n) asidePath = fmt::format("{}-{}", base, n);

    if (std::rename(filePath.c_str(), asidePath.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // The journals belong to the bad file; left behind, SQLite would replay them into the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string journal = filePath + suffix;
        if (!fs::exists(journal, ec)) continue;
        if (std::rename(journal.c_str(), (asidePath + suffix).c_str()) != 0) fs::remove(journal, ec);
    }
    return true;
}

void Prefs::Flush() {
    if (!db_ || (pendingCount_ == 0 && !wipePending_)) return;
    if (retryWait_ > 0) {
        --retryWait_;
        return;
    }
    WritePending();
}

namespace {

bool Run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

}  // namespace

bool Prefs::WritePending() {
    bool ok = Run(begin_);
    std::string error = ok ? "" : sqlite3_errmsg(db_);
    if (ok && wipePending_) ok = Run(removeAll_);
    for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
        const Slot& slot = it->second;
        if (!slot.dirty) continue;
        const std::string& key = it->first;
        if (slot.deleted) {
            sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = Run(remove_);
            continue;
        }
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        switch (slot.type) {
            case Type::Int:
                sqlite3_bind_int(upsert_, 2, slot.intValue);
                break;
            case Type::Float:
                sqlite3_bind_double(upsert_, 2, static_cast<double>(slot.floatValue));
                break;
            case Type::String:
                sqlite3_bind_text(upsert_, 2, slot.stringValue.data(), static_cast<int>(slot.stringValue.size()),
                                  SQLITE_STATIC);
                break;
        }
        ok = Run(upsert_);
    }
    if (ok) ok = Run(commit_);
    if (!ok) {
        if (error.empty()) error = sqlite3_errmsg(db_);
        if (sqlite3_get_autocommit(db_) == 0) Run(rollback_);
        if (!writeFailing_) {
            Log::Error("[PREFS] Saving preferences to '" + path_ + "' failed (" + error +
                       "); the changes are kept in memory and saving will be retried.");
        }
        writeFailing_ = true;
        retrySpacing_ = retrySpacing_ == 0 ? FirstRetrySpacing : std::min(retrySpacing_ * 2, LongestRetrySpacing);
        retryWait_ = retrySpacing_;
        return false;
    }

    wipePending_ = false;
    pendingCount_ = 0;
    for (auto it = values_.begin(); it != values_.end();) {
        if (it->second.deleted) {
            it = values_.erase(it);
            continue;
        }
        it->second.dirty = false;
        ++it;
    }
    if (writeFailing_) Log::Info("[PREFS] Saving preferences to '" + path_ + "' works again.");
    writeFailing_ = false;
    retrySpacing_ = 0;
    retryWait_ = 0;
    return true;
}

void Prefs::Close() {
    if (!db_) return;
    if (HasPendingChanges() && !WritePending()) {
        Log::Error("[PREFS] The last changes could not be saved to '" + path_ +
                   "' before closing; they are kept in memory only.");
    }
    CloseDb();
}

void Prefs::FinalizeStatements() {
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &remove_, &removeAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
}

void Prefs::CloseDb() {
    FinalizeStatements();
    sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace engine
