// Tests of the file helpers: whole-text reads and writes, the atomic write, folders, path joining
// and the program's folders.
#include "engine/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include "support/BrowserBuild.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;

// Exercises the file helpers on real files in a temporary folder made anew by each test that
// writes there. Results are read back through the helpers themselves or checked with
// std::filesystem, and failures are expected as a false or an empty optional. The folder tests
// change environment variables, which a scope guard puts back when the test ends.
TEST(FilesTest, TextIsWrittenAndReadByteForByte) {
    TempDir dir;
    const std::string path = dir.File("save.json");
    // The explicit length of 23 keeps the zero byte and the "tail" after it, which a plain C
    // string would cut off. With ç taking two bytes in UTF-8, the JSON part has 16 bytes, then
    // come \r, \n, \0 and four letters. The \r\n also shows that line ends are not translated.
    const std::string text = std::string("{\"a\": \"façade\"}\r\n\0tail", 23);
    ASSERT_TRUE(Files::WriteText(path, text));
    EXPECT_EQ(text, Files::ReadText(path));
    ASSERT_TRUE(Files::WriteText(path, "short"));  // replaced, never appended to
    EXPECT_EQ("short", Files::ReadText(path));
    ASSERT_TRUE(Files::WriteText(path, ""));
    EXPECT_EQ("", Files::ReadText(path));

    // Just over 3 MiB and not a round size, so a write or read done in blocks has to handle a
    // partial last one.
    const std::string big(3 * 1024 * 1024 + 7, 'q');
    ASSERT_TRUE(Files::WriteTextAtomic(path, big));
    EXPECT_EQ(big, Files::ReadText(path));
    ASSERT_TRUE(Files::WriteTextAtomic(path, "after"));
    EXPECT_EQ("after", Files::ReadText(path));
    // The one entry counted is save.json itself.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()))
        << "a temporary file was left behind";
}

TEST(FilesTest, FailuresAreReportedAndLeaveNothingBehind) {
    TempDir dir;
    // A missing file gives nullopt, whereas an empty file gives an empty text, so callers can tell
    // the two apart.
    EXPECT_EQ(std::nullopt, Files::ReadText(dir.File("missing.json")));
    EXPECT_EQ(std::nullopt, Files::ReadText(dir.Path())) << "a folder is not a text";
    // Neither write makes missing parent folders; that is left to CreateDirectories.
    EXPECT_FALSE(Files::WriteText(dir.File("no/folder/file.json"), "x"));
    EXPECT_FALSE(Files::WriteTextAtomic(dir.File("no/folder/file.json"), "x"));
    EXPECT_FALSE(Files::WriteText(dir.Path(), "x"));

    fs::create_directory(dir.File("busy"));
    EXPECT_FALSE(Files::WriteTextAtomic(dir.File("busy"), "x")) << "a folder at the target";
    EXPECT_TRUE(Files::IsDirectory(dir.File("busy")));
    // Only "busy" remains, so the failed atomic write has removed its temporary file.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()));
    // On Linux this device opens normally and fails writes with "no space left". One byte can sit
    // in a stream buffer, so the error may not show until the flush or close, whose result
    // therefore counts too.
    EXPECT_FALSE(Files::WriteText("/dev/full", "x")) << "a full disk is a failure";
}

TEST(FilesTest, ExistenceAndFolders) {
    TempDir dir;
    EXPECT_TRUE(Files::Exists(dir.Path()));
    EXPECT_TRUE(Files::IsDirectory(dir.Path()));
    EXPECT_FALSE(Files::Exists(dir.File("x")));
    ASSERT_TRUE(Files::CreateDirectories(dir.File("a/b/c")));
    EXPECT_TRUE(Files::IsDirectory(dir.File("a/b/c")));
    EXPECT_TRUE(Files::CreateDirectories(dir.File("a/b/c"))) << "already there";
    ASSERT_TRUE(Files::WriteText(dir.File("a/file"), "x"));
    EXPECT_TRUE(Files::Exists(dir.File("a/file")));
    EXPECT_FALSE(Files::IsDirectory(dir.File("a/file")));
    EXPECT_FALSE(Files::CreateDirectories(dir.File("a/file"))) << "a file is in the way";
    // A file in the middle of the path blocks it just as one at its end does.
    EXPECT_FALSE(Files::CreateDirectories(dir.File("a/file/sub")));
}

TEST(FilesTest, JoinPath) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    // One slash joins the parts and an existing one is not doubled. An empty part adds no slash,
    // and an absolute second part replaces the first.
    const Case cases[] = {
        {"data", "Database/gameData.json", "data/Database/gameData.json"},
        {"data/", "prefs.db", "data/prefs.db"},
        {"", "prefs.db", "prefs.db"},
        {"data", "", "data"},
        {"data", "/abs/prefs.db", "/abs/prefs.db"},
        {"/", "tmp", "/tmp"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.joined, Files::JoinPath(c.a, c.b)) << c.a << " + " << c.b;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was not set before is removed again, which is different from setting it to
    // an empty text.
    ~ScopedEnv() {
        if (old_.has_value()) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Not copied, so the name must outlive the guard; the tests pass literals.
    const char* name_;
    // Empty means the variable was not set.
    std::optional<std::string> old_;
};

TEST(FilesTest, TheUserDataFolderIsMadeUnderTheUsersDataHome) {
    TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", dir.Path());
    const std::string folder = Files::UserDataFolder("TestOrg", "GondolaTest");
    EXPECT_EQ(dir.File("TestOrg/GondolaTest"), folder);
    EXPECT_TRUE(Files::IsDirectory(folder));

    // HOME is redirected before XDG_DATA_HOME is removed, so the fallback lands in the temporary
    // folder and not in the real home. The xdg guard still restores its variable at the end of the
    // test.
    ScopedEnv home("HOME", dir.Path());
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(dir.File(".local/share/TestOrg/GondolaTest"), Files::UserDataFolder("TestOrg", "GondolaTest"));
}

TEST(FilesTest, TheExecutableFolderHoldsThisProgram) {
    GP_SKIP_IN_BROWSER_BUILD("a WebAssembly program has no program file of its own");
    const std::string folder = Files::ExecutableFolder();
    // The folder comes without a trailing slash.
    EXPECT_NE('/', folder.back());
    const fs::path self = fs::read_symlink("/proc/self/exe");
    // Both sides are made canonical, so symbolic links in either path do not matter.
    EXPECT_EQ(fs::canonical(self.parent_path()), fs::canonical(folder));
}

}  // namespace
