// GameData: the explicit mapping between the JSON object and the record's fields.
#include "kit/GameData.h"

#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "kit/FileLoader.h"

namespace {

// Empty until Init has run, which is what makes Data return null.
std::optional<GameData>& Loaded() {
    static std::optional<GameData> data;
    return data;
}

// Only logs. The default survives because the caller skips its assignment when it takes this
// branch.
void WrongKind(std::string_view key, std::string_view kind, std::string_view source) {
    engine::Log::Error("[GAME DATA] ERROR: the key '" + std::string(key) + "' in '" + std::string(source) +
                       "' is not " + std::string(kind) + ", keeping its default.");
}

}  // namespace

// The result of Read can be ignored: when it fails, the record still holds the defaults it was
// built with.
GameData GameData::FromJson(std::string_view text, std::string_view source) {
    GameData record;
    Read(text, source, record);
    return record;
}

bool GameData::Read(std::string_view text, std::string_view source, GameData& record) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number beyond a double (out_of_range)
        engine::Log::Error("[GAME DATA] ERROR: '" + std::string(source) +
                           "' is not valid JSON, keeping the defaults: " + e.what());
        return false;
    }
    // Valid JSON such as [1, 2] or 5 parses without an exception but has no keys to look up, so it
    // is reported here.
    if (!json.is_object()) {
        engine::Log::Error("[GAME DATA] ERROR: '" + std::string(source) +
                           "' does not hold a JSON object, keeping the defaults.");
        return false;
    }
    // Each key is checked separately, so a wrong kind here neither stops intData from being read
    // nor makes the function return false.
    if (const auto it = json.find("debug"); it != json.end()) {
        if (it->is_string())
            record.debug = it->get<std::string>();
        else
            WrongKind("debug", "a string", source);
    }
    if (const auto it = json.find("intData"); it != json.end()) {
        // The parser stores non-negative integers as unsigned and negative ones as signed, and
        // is_number_integer is true for both. Each kind is compared in its own type, so a huge
        // unsigned value cannot turn negative first. For example, -5 passes the first test,
        // 3000000000 fails the second, and 7.0 is a float and fails both.
        const bool fits =
            (it->is_number_integer() && !it->is_number_unsigned() &&
             it->get<long long>() >= std::numeric_limits<int>::min() &&
             it->get<long long>() <= std::numeric_limits<int>::max()) ||
            (it->is_number_unsigned() &&
             it->get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max()));
        if (fits)
            record.intData = static_cast<int>(it->get<long long>());
        else
            WrongKind("intData", "a 32-bit integer", source);
    }
    return true;
}

// A missing file still stores a default record, so Data is non-null afterwards in every case that
// returns normally.
void GameData::Init() {
    auto& data = Loaded();
    if (!FileLoader::JsonExists(fileName)) {
        data = GameData();
        return;
    }
    // If the file exists but cannot be read, this is the empty text, which Read rejects as invalid
    // JSON; the defaults then stay.
    const std::string text = FileLoader::LoadJson(fileName);
    const std::string path =
        FileLoader::Path(std::string(FileLoader::jsonPath) + std::string(fileName), FileLoader::jsonExt);
    // Starting from a fresh record keeps values of an earlier Init from showing through where the
    // file lacks a key.
    data = GameData();
    if (!Read(text, path, *data)) return;
    engine::Log::Info("[GAME DATA] Game data loaded from database json file 'gameData'. Load result is '" +
                      data->debug + "'.");
}

// Points into the static record, so the pointer must not be used after ResetForTests.
const GameData* GameData::Data() {
    const auto& data = Loaded();
    return data ? &*data : nullptr;
}

int GameData::IntData() {
    const GameData* data = Data();
    return data ? data->intData : GameData().intData;
}

void GameData::ResetForTests() { Loaded().reset(); }
