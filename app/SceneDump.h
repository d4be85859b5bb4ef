// SceneDump: the `--dump FILE` snapshot — every node's path, flags and world position, and each
// component's type and the fields a tester looks at, as one JSON object.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/World.h"

nlohmann::json DumpScene(engine::World& world);
// Writes the dump; returns false (after logging) when the file cannot be written.
bool WriteSceneDump(engine::World& world, const std::string& path);
