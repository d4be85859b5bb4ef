// The SDL backend's key map: letters, digits and function keys by range, the named keys, and keys the
// game has no use for.
#include "engine/platform/sdl/SdlKeys.h"

#include <gtest/gtest.h>

namespace {

using engine::Key;

TEST(SdlKeysTest, SdlKeysMapToTheGameKeys) {
    struct Case {
        int sdl;
        Key key;
    };
    const Case cases[] = {{27, Key::Escape},      {'f', Key::F},
                          {'a', Key::A},          {'z', Key::Z},
                          {'0', Key::Num0},       {0x4000003A, Key::F1},
                          {0x40000044, Key::F11}, {0x40000045, Key::F12},
                          {'\r', Key::Return},    {0x4000009A + 1000, Key::Unknown}};
    for (const Case& c : cases) EXPECT_EQ(c.key, engine::KeyFromSdl(c.sdl)) << c.sdl;
}

}  // namespace
