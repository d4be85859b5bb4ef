// The asset reader: the desktop's folder reader (relative names under its folder, absolute names as
// they point, folders and missing files told apart), the in-memory reader standing in for it, the
// fonts shipped in the data folder, and files of the engine and the toolkit read through it.
#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Files.h"
#include "engine/assets/FolderAssets.h"
#include "engine/assets/MemoryAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "support/TempDir.h"

namespace {

using engine::AssetRead;
using engine::Assets;
using Result = AssetRead::Result;

// Installs a reader for one test.
class CurrentAssets {
public:
    // Only the address is handed over, so the reader must outlive this object. Declaring the
    // reader first in the test ensures that, since locals are destroyed in reverse order.
    explicit CurrentAssets(const Assets& assets) { Assets::SetCurrent(&assets); }
    // Runs on every way out of the test, a failed ASSERT included, so no later test is left with a
    // pointer to a destroyed reader.
    ~CurrentAssets() { Assets::SetCurrent(nullptr); }
};

TEST(AssetsTest, AFolderReaderFindsRelativeNamesInItsFolderAndAbsoluteOnesWhereTheyPoint) {
    TempDir data, elsewhere;
    std::filesystem::create_directories(data.File("fonts"));
    // The explicit length of 15 keeps the zero byte and what follows it. Without it the string
    // would end after "glyphs" and the case could not show that reading is binary.
    ASSERT_TRUE(engine::Files::WriteText(data.File("fonts/a.ttf"), std::string("glyphs\0and more", 15)));
    ASSERT_TRUE(engine::Files::WriteText(elsewhere.File("b.json"), "{}"));
    const engine::FolderAssets assets(data.Path());

    struct Case {
        std::string name;
        Result result;
        std::string bytes;
    };
    // The file b.json exists, but in the other folder: its absolute name reads it while its bare
    // name is missing. A folder gives NotAFile, which callers can tell from a wrong name.
    const Case cases[] = {
        {"fonts/a.ttf", Result::Read, std::string("glyphs\0and more", 15)},
        {elsewhere.File("b.json"), Result::Read, "{}"},
        {"b.json", Result::Missing, ""},  // a relative name never leaves the folder's tree
        {"fonts", Result::NotAFile, ""},
        {"fonts/missing.ttf", Result::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AssetRead read = assets.Read(c.name);
        EXPECT_EQ(c.result, read.result);
        EXPECT_EQ(c.bytes, read.bytes);
        // Exists must agree with Read, so it is true for readable files only and false for a
        // folder.
        EXPECT_EQ(c.result == Result::Read, assets.Exists(c.name));
    }
}

TEST(AssetsTest, TheDataFolderIsBesideTheProgramOrElseTheBuilds) {
    TempDir installed, bare;
    std::filesystem::create_directories(installed.File("data"));
    EXPECT_EQ(installed.File("data"), Assets::DataFolderOf(installed.Path()));
    const std::string fallback = Assets::DataFolderOf(bare.Path());
    // The bare folder has no data folder inside, so the answer must be some other path, and one
    // that exists.
    EXPECT_NE(bare.File("data"), fallback);
    EXPECT_TRUE(engine::Files::IsDirectory(fallback)) << fallback;
}

TEST(AssetsTest, TheGameShipsItsFontsInTheDataFolder) {
    for (const char* face : {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"}) {
        const AssetRead read = Assets::Current().Read(face);
        ASSERT_TRUE(read) << face;
        // The signature begins with a zero byte, so the expected string needs its length of 4.
        // Built from the literal alone it would be empty.
        EXPECT_EQ(std::string("\0\1\0\0", 4), read.bytes.substr(0, 4)) << face << " is a TrueType file";
    }
}

TEST(AssetsTest, SoundsAreReadThroughTheReaderInUse) {
    engine::MemoryAssets memory;
    const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767};
    const std::vector<std::uint8_t> wav = engine::WavFile::Encode(samples, 1, 22050);
    // The bytes are copied by range, so zeros inside the WAV survive the move into a string.
    memory.Add("sounds/tap.wav", std::string(wav.begin(), wav.end()));
    EXPECT_TRUE(memory.Exists("sounds/tap.wav"));
    EXPECT_FALSE(memory.Exists("sounds/other.wav"));

    CurrentAssets current(memory);
    auto clip = engine::AudioClip::LoadWav("sounds/tap.wav");
    ASSERT_TRUE(clip);
    // The clip's name is the file's name without folder and extension.
    EXPECT_EQ("tap", clip->Name());
    EXPECT_EQ(4, clip->SampleFrames());
    EXPECT_EQ(22050, clip->SampleRate());
    // The installed reader is this same object, so the removal takes effect on the very next load.
    memory.Remove("sounds/tap.wav");
    EXPECT_FALSE(engine::AudioClip::LoadWav("sounds/tap.wav")) << "nothing is read from disk behind the reader";
}

}  // namespace
