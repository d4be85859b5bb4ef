// TempDir: a fresh, empty folder for one test, removed with everything in it when the test ends
// (permissions the test took away are given back first so the removal succeeds). ReadBytes reads a
// file the test made or a program wrote back.
#pragma once

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The whole file, byte for byte; empty when it is missing or cannot be read.
std::string ReadBytes(const std::string& path);
