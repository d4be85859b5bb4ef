// TempDir: mkdtemp under $TMPDIR (or /tmp) and a recursive removal; ReadBytes through engine::Files.
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "engine/Files.h"

namespace fs = std::filesystem;

// Makes a uniquely named folder and, on destruction, restores the owner's rights from the top down
// before removing it. An empty TMPDIR counts as unset.
TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/gondola-test-XXXXXX";
    // mkdtemp overwrites the X's in place, so it gets a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("TempDir: mkdtemp failed for " + pattern);
    path_ = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Rights return before the iterator steps into a folder; nofollow leaves the targets of
        // links alone.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
        // One entry's failure must not end the loop, whose condition tests ec.
        ec.clear();
    }
    fs::remove_all(path_, ec);
}

std::string ReadBytes(const std::string& path) { return engine::Files::ReadText(path).value_or(""); }
