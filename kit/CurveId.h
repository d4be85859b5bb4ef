// CurveId: a named designer curve, storable. KeyFrameSerializable is the stored form of one curve key:
// six floats in the order time, value, inTangent, outTangent, inWeight, outWeight.
#pragma once

#include <string>

#include "engine/Curve.h"

class CurveId {
public:
    struct KeyFrameSerializable {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
        float inWeight = 0.0f;
        float outWeight = 0.0f;

        KeyFrameSerializable() = default;
        // Copies the key's six values.
        explicit KeyFrameSerializable(const engine::Curve::Key& key)
            : time(key.time),
              value(key.value),
              inTangent(key.inTangent),
              outTangent(key.outTangent),
              inWeight(key.inWeight),
              outWeight(key.outWeight) {}
        engine::Curve::Key ToKeyFrame() const { return {time, value, inTangent, outTangent, inWeight, outWeight}; }
        bool operator==(const KeyFrameSerializable&) const = default;
    };

    std::string id;  // the curve's name
    engine::Curve curve;
};
