// StreamingFolderFixture: a fresh streaming data folder with "Database/" and "Saves/" for the file
// store's tests, made the application's and removed afterwards, with the store's cached path reset.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Services.h"
#include "kit/FileLoader.h"
#include "support/TempDir.h"

class StreamingFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.Path();
        std::filesystem::create_directories(root / "Database");
        std::filesystem::create_directories(root / "Saves");
        engine::Application::SetStreamingDataPath(root.string());
        FileLoader::ResetForTests();
    }
    void TearDown() override {
        FileLoader::ResetForTests();
        engine::ProcessServices::Get().ResetForTests();
    }

    TempDir dir;
    std::filesystem::path root;
};
