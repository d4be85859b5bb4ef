// SqliteStorage: the preference store's values in one SQLite file (a table "prefs" of key and value,
// in WAL mode), with the recovery from files that cannot be used.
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

    // Loads the file, creating it when missing. A damaged file is moved to "<file>.corrupt-<timestamp>"
    // and replaced by an empty store.
    Access Load(std::vector<PrefsEntry>& out) override;
    bool Write(const PrefsBatch& batch, std::string& error) override;
    void Close() override;
    std::string Location() const override { return path_; }
    std::string KeepCopy(std::string_view label, std::string& error) override;

private:
    enum class OpenResult { Ok, Damaged, Unusable };

    OpenResult OpenFile(std::vector<PrefsEntry>& out, std::string& reason);
    bool LoadReadOnly(std::vector<PrefsEntry>& out);
    bool LoadRows(sqlite3* db, std::vector<PrefsEntry>& out, std::string& reason);
    bool MoveAside(std::string& asidePath, std::string& error) const;
    void FinalizeStatements();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
};

}  // namespace engine
