// Narrowing 4-vectors.
#include "kit/Vector4Extensions.h"

#include <gtest/gtest.h>

namespace {

// Checks that narrowing keeps x, y and z in order and ignores w.
TEST(Vector4ExtensionsTest, ToVector3DropsW) {
    EXPECT_EQ(Vector4Extensions::ToVector3(glm::vec4(1, -2, 3, 4)), glm::vec3(1, -2, 3));
}

}  // namespace
