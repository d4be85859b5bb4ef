// UiLocator: finds interface nodes by name for the bot and input scripts — their screen centre and
// whether a player could press them right now.
#pragma once

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/World.h"

namespace UiLocator {
// The first node of that name that is active in the hierarchy, or any node of that name; remembered
// while it lives and keeps its name (the interface names its nodes uniquely).
engine::Node* Find(engine::World& world, std::string_view name);
// Screen centre (pixels, bottom-left origin) of the named node's rectangle; none when it has none.
std::optional<glm::vec2> Centre(engine::World& world, std::string_view name);
// True when the node is shown and its button (if any) takes presses.
bool Pressable(engine::World& world, std::string_view name);
}  // namespace UiLocator
