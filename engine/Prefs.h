// Prefs: the persistent preference store — integers, floats and texts under text keys, kept in an
// SQLite file. Reads come from memory; changes wait as pending and Flush() writes them in one
// transaction (the frame loop flushes at the end of every frame and at exit). Owned by main().
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A bad, missing or unwritable file never stops the game: it is reported with "[PREFS] ", set aside
// when damaged, and the store goes on in memory. Values in memory are never dropped by a failure.
class Prefs {
public:
    enum class Type { Int, Float, String };

    struct Entry {
        std::string key;
        Type type = Type::Int;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
    };

    Prefs();   // an empty store in memory, not tied to a file
    ~Prefs();  // flushes and closes
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Drops what is in memory and loads the file, creating it when missing. Returns whether the store
    // is now saved to that file; on false it keeps working in memory (the reason is in the log).
    // A damaged file is moved to "<file>.corrupt-<timestamp>" and replaced by an empty store (true).
    bool Open(const std::string& filePath);
    // Flushes and detaches from the file; the values stay readable in memory.
    void Close();
    bool IsPersistent() const { return db_ != nullptr; }
    const std::string& FilePath() const { return path_; }  // empty when never opened

    // A missing key, or one stored with another type, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    // Setting a key of another type replaces it with the new type. An unchanged value stays clean.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the pending changes in one transaction. Nothing pending: returns at once, allocates
    // nothing. After a failed write the next attempts are spaced out (once about every second at
    // 60 calls a second, then less often); Close() always tries.
    void Flush();
    bool HasPendingChanges() const { return pendingCount_ > 0 || wipePending_; }

    // Every key with its value, sorted by key (for --print-prefs and tests).
    std::vector<Entry> Entries() const;
    // "<key> <int|float|string> <value>"; floats in shortest round-trip form; a text's backslash,
    // line breaks and tabs are written as \\, \n, \r and \t so an entry stays on one line.
    static std::string FormatEntry(const Entry& entry);
    static const char* TypeName(Type type);  // "int", "float", "string"

    // The store the game reads and writes: an in-memory default until main() sets an opened one.
    static Prefs& Current();
    static void SetCurrent(Prefs* prefs);  // nullptr goes back to the default; not owned

private:
    struct Slot {
        Type type = Type::Int;
        int intValue = 0;
        float floatValue = 0.0f;
        std::string stringValue;
        bool dirty = false;    // differs from the file
        bool deleted = false;  // removed; kept until flushed so the file learns of it
    };
    using Map = std::map<std::string, Slot, std::less<>>;

    enum class OpenResult { Ok, Damaged, Unusable };

    const Slot* Find(std::string_view key) const;
    Slot& Prepare(std::string_view key, Type type);  // the slot to write, created when missing
    void MarkDirty(Slot& slot);
    OpenResult OpenFile(const std::string& filePath, std::string& reason);
    bool LoadReadOnly(const std::string& filePath);
    bool LoadRows(sqlite3* db, std::string& reason);
    bool MoveAside(const std::string& filePath, std::string& asidePath, std::string& error) const;
    bool WritePending();
    void CloseDb();
    void FinalizeStatements();

    Map values_;
    int pendingCount_ = 0;      // dirty slots
    bool wipePending_ = false;  // DeleteAll not yet written
    std::string path_;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;

    bool writeFailing_ = false;  // the last write failed; reported once until it works again
    int retryWait_ = 0;          // Flush calls to skip before the next attempt
    int retrySpacing_ = 0;
};

}  // namespace engine
