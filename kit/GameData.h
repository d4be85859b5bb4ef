// GameData: the game's optional data record, read once at start from "Database/gameData.json" under the
// streaming data folder and held for the whole run. A missing file gives the defaults quietly; a file
// that is not valid JSON, or a value of the wrong kind, is reported and the defaults are kept.
#pragma once

#include <string>
#include <string_view>

class GameData {
public:
    static constexpr std::string_view fileName = "gameData";

    // Persistent fields, mapped to the JSON keys of the same names; a missing key keeps its default.
    std::string debug = "fail";  // a marker the file may set, shown in the load message
    int intData = 0;

    // Loads the record. Called once by the hub's first scripted step, before anything reads it.
    static void Init();
    // The loaded record; null until Init.
    static const GameData* Data();
    // Data().intData; the default before Init.
    static int IntData();

    // The record read from a JSON text; source names it in the messages. Problems are logged with the
    // "[GAME DATA] " tag and leave the affected fields (all of them for a text that is not JSON) at
    // their defaults.
    static GameData FromJson(std::string_view text, std::string_view source);

    // Back to "not loaded yet".
    static void ResetForTests();

private:
    // Fills record from text; false when the text is no JSON object (record then keeps every default).
    static bool Read(std::string_view text, std::string_view source, GameData& record);
};
