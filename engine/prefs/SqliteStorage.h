// SqliteStorage: the preference store's values in one SQLite file (a table "prefs" of key and value,
// in WAL mode), opened as a plain path (never read as a URI), with the recovery from files that
// cannot be used.
//
// A save is thrown away only when SQLite proves the file damaged (it reports corruption, or the file
// does not even begin with an SQLite header): then it is moved to "<file>.corrupt-<date>", never
// deleted, and an empty store takes its place. A store holding objects the game never makes
// (triggers, views, indexes, another table shape) is moved to "<file>.foreign-<date>" the same way,
// without being run. Every other failure (disk full, no permission, locked, an I/O error, a newer
// file format, a read-only folder) keeps the file exactly as it is: the values that can be read are
// loaded, the game plays on in memory, and the real save loads at the next start once the cause is
// gone. Each case is one "[PREFS] " error saying what happened and what the player can do.
#pragma once

#include <string>
#include <vector>

#include "engine/prefs/PrefsStorage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStorage : public PrefsStorage {
public:
    explicit SqliteStorage(std::string filePath);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    // Loads the file, creating it when missing. Values longer than any the game writes are ignored
    // with a warning.
    Access Load(std::vector<PrefsEntry>& out) override;
    bool Write(const PrefsBatch& batch, std::string& error) override;
    void Close() override;
    std::string Location() const override { return path_; }
    std::string KeepCopy(std::string_view label, std::string& error) override;

    // Reads the file without changing anything: no file is made, moved or written beside it. A missing
    // file reads as empty. On false, `error` says what is wrong with the file.
    static bool ReadOnlyLoad(const std::string& filePath, std::vector<PrefsEntry>& out, std::string& error);
    // Moves the file with its journals to "<file>.<label>-<date>" (a number added when that is taken).
    // Returns the new name, or nothing with `error` set.
    static std::string MoveAside(const std::string& filePath, std::string_view label, std::string& error);

private:
    // The longest key or value read from a file; anything longer is not the game's.
    static constexpr int LongestValue = 1 << 20;

    enum class OpenResult { Ok, Damaged, Foreign, Kept };
    struct Problem {
        std::string what;  // for the log: what is wrong
        int rc = 0;        // SQLite's code, when it was SQLite that failed
        int osError = 0;   // errno behind it, when known
    };

    OpenResult OpenFile(std::vector<PrefsEntry>& out, Problem& problem);
    OpenResult Classify(sqlite3* db, int rc, Problem& problem) const;
    // Reads the file through a read-only connection: first one that reads the journal beside it
    // (unless `fileAlone`), then the file alone as it stands.
    bool LoadReadOnly(std::vector<PrefsEntry>& out, std::string* error = nullptr, bool fileAlone = false);
    int LoadRows(sqlite3* db, std::vector<PrefsEntry>& out);
    void ReportKept(const Problem& problem, bool loaded) const;
    void FinalizeStatements();

    std::string path_;           // as given, for messages
    std::string openPath_;       // the same file as an absolute path, for SQLite
    bool sqliteHeader_ = false;  // the file begins with SQLite's header
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
};

}  // namespace engine
