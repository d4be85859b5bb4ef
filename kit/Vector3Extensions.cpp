// Vector3Extensions: the random offset, drawn from the engine-wide source.
#include "kit/Vector3Extensions.h"

#include "engine/RandomSource.h"

glm::vec3 Vector3Extensions::RandomOffset(const glm::vec3& v, float rangeX, float rangeY, float rangeZ) {
    engine::RandomSource& random = engine::RandomSource::Shared();
    // Separate statements: the draws must happen in the order x, y, z.
    const float x = random.Range(-rangeX, rangeX);
    const float y = random.Range(-rangeY, rangeY);
    const float z = random.Range(-rangeZ, rangeZ);
    return v + glm::vec3(x, y, z);
}
