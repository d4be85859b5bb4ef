// Curve: a designer curve — keys with tangents, evaluated by cubic Hermite interpolation between keys
// and held at the first and last key's value outside them. Owned by value by whoever uses it
// (effects, panels, upgrade tables); content builds them from plain key tables.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace engine {

class Curve {
public:
    // One key. Tangents are slopes in value per unit of time: inTangent on the side before the key,
    // outTangent after it. An infinite tangent on either side of a span makes that span a step that
    // holds the earlier key's value. The weights are carried for storage only; evaluation is unweighted.
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
        float inWeight = 1.0f / 3.0f;
        float outWeight = 1.0f / 3.0f;

        constexpr Key() = default;
        constexpr Key(float time_, float value_, float inTangent_ = 0.0f, float outTangent_ = 0.0f,
                      float inWeight_ = 1.0f / 3.0f, float outWeight_ = 1.0f / 3.0f)
            : time(time_),
              value(value_),
              inTangent(inTangent_),
              outTangent(outTangent_),
              inWeight(inWeight_),
              outWeight(outWeight_) {}
        constexpr bool operator==(const Key&) const = default;
    };

    Curve() = default;
    // Keys in any order; they are sorted by time (keys at equal times keep their order, which makes a
    // jump at that time). A key whose time is not a finite number is dropped with an error in the log.
    Curve(std::initializer_list<Key> keys);
    explicit Curve(std::vector<Key> keys);

    static Curve FromKeys(std::vector<Key> keys) { return Curve(std::move(keys)); }
    // One key at time 0: the same value everywhere.
    static Curve Constant(float value);
    // A straight line from (time0, value0) to (time1, value1).
    static Curve Linear(float time0, float value0, float time1, float value1);
    // From (time0, value0) to (time1, value1), flat at both ends.
    static Curve EaseInOut(float time0, float value0, float time1, float value1);

    // The curve's value at time: 0 with no keys; the only key's value with one key; the first or last
    // key's value before or after the keys. At the time of a jump (keys at equal times) it is the later
    // key's value. Allocates nothing.
    float Evaluate(float time) const;
    float operator()(float time) const { return Evaluate(time); }

    std::span<const Key> Keys() const { return keys_; }
    int Length() const { return static_cast<int>(keys_.size()); }
    const Key& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }
    // Time of the first and last key; 0 with no keys.
    float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // Inserts the key in time order, after any key at the same time; returns its index (-1 if dropped).
    int AddKey(const Key& key);
    int AddKey(float time, float value) { return AddKey(Key(time, value)); }
    // Replaces key index by key, keeping the order; returns the key's new index (-1 if out of range or dropped).
    int MoveKey(int index, const Key& key);
    // Removes key index; nothing when out of range.
    void RemoveKey(int index);
    void SetKeys(std::vector<Key> keys);
    void Clear() { keys_.clear(); }

    bool operator==(const Curve&) const = default;

private:
    std::vector<Key> keys_;
};

}  // namespace engine
