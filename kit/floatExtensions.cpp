// floatExtensions: angle normalisation by exact remainders instead of a turn-by-turn loop.
#include "kit/floatExtensions.h"

#include <cmath>

float floatExtensions::AngleNormalize(float angle) {
    if (angle > 360.0f) {
        const float r = std::fmod(angle, 360.0f);  // exact, in [0, 360)
        return r == 0.0f ? 360.0f : r;
    }
    if (angle < -360.0f) {
        const float r = std::fmod(angle, 360.0f);  // exact, in (-360, 0]
        return r == 0.0f ? -360.0f : r;
    }
    return angle;
}
