// The text file store under a temporary streaming data folder.
#include "kit/FileLoader.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "StreamingFolderFixture.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/assets/MemoryAssets.h"
#include "support/OrdinaryUser.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

// The tests save and load texts through FileLoader under a temporary root, with saves in "Saves"
// and JSON tables in "Database". They then check the result from outside, by reading the disk
// directly, by the captured log and by the exception thrown. Writing goes to disk, while reading
// and the existence checks go through the engine's current asset reader.
class FileLoaderTest : public StreamingFolderFixture {
protected:
    // Reads in binary and without FileLoader, so a fault in loading cannot hide one in saving.
    std::string Read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string Folder() const { return root.string() + "/"; }
};

TEST_F(FileLoaderTest, ResourcesIsTheStreamingFolderTakenOnFirstUse) {
    EXPECT_EQ(FileLoader::Resources(), Folder());
    // The folder is remembered from the first call, so a later change of the path has no effect
    // until ResetForTests.
    engine::Application::SetStreamingDataPath("/elsewhere");
    EXPECT_EQ(FileLoader::Resources(), Folder());
    EXPECT_EQ(FileLoader::Path("Saves/slot", ".json"), Folder() + "Saves/slot.json");
    FileLoader::ResetForTests();
    EXPECT_EQ(FileLoader::Resources(), "/elsewhere/");
}

TEST_F(FileLoaderTest, ASavedFileIsReadBackAndLogged) {
    FileLoader::SaveSave("slot", "{\"coins\": 3}");
    EXPECT_TRUE(FileLoader::SaveExists("slot"));
    // Saves and JSON tables live in separate folders, so the same name in one does not exist in
    // the other.
    EXPECT_FALSE(FileLoader::JsonExists("slot"));
    LogCapture log;
    EXPECT_EQ(FileLoader::LoadSave("slot"), "{\"coins\": 3}");
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"[FILE LOADER] Loaded file at '" + Folder() +
                                                        "Saves/slot.json':\n{\"coins\": 3}"}));
    EXPECT_EQ(log.Lines().front().level, LogLevel::Info);
}

TEST_F(FileLoaderTest, WritingReplacesTheWholeContent) {
    FileLoader::SaveSave("slot", "a much longer first text");
    // The second text is shorter, so any tail left over from the first would show.
    FileLoader::SaveSave("slot", "short");
    EXPECT_EQ(Read(root / "Saves/slot.json"), "short");
    FileLoader::SaveJson("table", "");
    EXPECT_TRUE(FileLoader::JsonExists("table"));
    EXPECT_EQ(Read(root / "Database/table.json"), "");
    // Nothing but the files themselves is left in the folders.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "Saves"), fs::directory_iterator()), 1);
}

TEST_F(FileLoaderTest, TextsAreKeptByteForByte) {
    using namespace std::string_literals;
    // The s suffix keeps the length of the literal, so the zero byte and "end" after it belong to
    // the text; as a plain C string it would stop after "tab". The "\r\n" would show any
    // translation of line ends.
    const std::string text = "line one\r\nzwei \xC3\xBC\n\ttab\0end"s;
    FileLoader::WriteFile("Database/raw", text, ".txt");
    LogCapture log;
    EXPECT_EQ(FileLoader::LoadFile("Database/raw", ".txt"), text);
}

TEST_F(FileLoaderTest, AMissingFileGivesTheEmptyTextAndAnError) {
    LogCapture log;
    EXPECT_EQ(FileLoader::LoadSave("never"), "");
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"[FILE LOADER] ERROR: file not found at path '" + Folder() +
                                        "Saves/never.json', returning empty string."}));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(FileLoaderTest, AFolderIsNoFile) {
    // The folder carries the exact name a save would have, so a check for mere existence would
    // take it for a file.
    fs::create_directories(root / "Saves/folder.json");
    EXPECT_FALSE(FileLoader::SaveExists("folder"));
    LogCapture log;
    EXPECT_EQ(FileLoader::LoadSave("folder"), "");
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_THROW(FileLoader::SaveSave("folder", "x"), fs::filesystem_error);
}

TEST_F(FileLoaderTest, WritingIntoAMissingFolderFailsAndCreatesNothing) {
    fs::remove_all(root / "Saves");
    try {
        FileLoader::SaveSave("slot", "data");
        FAIL() << "no failure reported";
    } catch (const fs::filesystem_error& e) {
        // The error names the file the caller asked for, so the message stays useful even if the
        // step that failed worked on another path.
        EXPECT_EQ(e.path1(), fs::path(Folder() + "Saves/slot.json"));
        EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    }
    EXPECT_FALSE(fs::exists(root / "Saves"));
}

TEST_F(FileLoaderTest, AFailedWriteLeavesTheOldFileIntact) {
    if (!RunsHereAsOrdinaryUser()) return;  // permissions do not stop the superuser
    FileLoader::SaveSave("slot", "old");
    // Without write permission the folder accepts no new entries, but the existing file could
    // still be overwritten in place. That the save fails and "old" survives shows that the text is
    // not written straight into the old file.
    fs::permissions(root / "Saves", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(FileLoader::SaveSave("slot", "new"), fs::filesystem_error);
    // Permissions come back before the check, and the temporary folder can be emptied again.
    fs::permissions(root / "Saves", fs::perms::owner_all);
    EXPECT_EQ(Read(root / "Saves/slot.json"), "old");
}

TEST_F(FileLoaderTest, DataFilesAreReadThroughTheEnginesAssetReader) {
    engine::MemoryAssets memory;
    memory.Add(Folder() + "Database/levels.json", "[1, 2]");
    engine::Assets::SetCurrent(&memory);
    LogCapture log;
    EXPECT_TRUE(FileLoader::JsonExists("levels"));
    EXPECT_EQ(FileLoader::LoadJson("levels"), "[1, 2]");
    FileLoader::SaveJson("written", "{}");  // on disk, where the memory reader does not look
    EXPECT_FALSE(FileLoader::JsonExists("written"));
    // The reader is a local object, so it must be unregistered before it goes out of scope. Null
    // brings back reading from disk, which is why the two answers below are swapped.
    engine::Assets::SetCurrent(nullptr);
    EXPECT_TRUE(FileLoader::JsonExists("written"));
    EXPECT_FALSE(FileLoader::JsonExists("levels"));
}

}  // namespace
