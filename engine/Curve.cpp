// Curve: key bookkeeping and Hermite evaluation. Between keys k0 and k1 with s the normalised time in
// the span of length d, the value is h00(s) v0 + h10(s) d m0 + h01(s) v1 + h11(s) d m1, where m0 is
// k0's out-tangent and m1 is k1's in-tangent.
#include "engine/Curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

bool Usable(const Curve::Key& key) {
    if (std::isfinite(key.time)) return true;
    Log::Error("[CURVE] Key with time " + std::to_string(key.time) + " dropped: a key's time must be a finite number.");
    return false;
}

bool EarlierThan(const Curve::Key& a, const Curve::Key& b) { return a.time < b.time; }

}  // namespace

Curve::Curve(std::initializer_list<Key> keys) : Curve(std::vector<Key>(keys)) {}

Curve::Curve(std::vector<Key> keys) { SetKeys(std::move(keys)); }

Curve Curve::Constant(float value) { return Curve({Key(0.0f, value)}); }

Curve Curve::Linear(float time0, float value0, float time1, float value1) {
    const float slope = time1 != time0 ? (value1 - value0) / (time1 - time0) : 0.0f;
    return Curve({Key(time0, value0, slope, slope), Key(time1, value1, slope, slope)});
}

Curve Curve::EaseInOut(float time0, float value0, float time1, float value1) {
    return Curve({Key(time0, value0), Key(time1, value1)});
}

void Curve::SetKeys(std::vector<Key> keys) {
    keys.erase(std::remove_if(keys.begin(), keys.end(), [](const Key& k) { return !Usable(k); }), keys.end());
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
    keys_ = std::move(keys);
}

int Curve::AddKey(const Key& key) {
    if (!Usable(key)) return -1;
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    const auto inserted = keys_.insert(at, key);  // may reallocate: measure from the new begin
    return static_cast<int>(inserted - keys_.begin());
}

int Curve::MoveKey(int index, const Key& key) {
    if (index < 0 || index >= Length()) return -1;
    if (!Usable(key)) return -1;
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

void Curve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return;
    keys_.erase(keys_.begin() + index);
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    const Key& first = keys_.front();
    const Key& last = keys_.back();
    if (!(time >= first.time)) return first.value;  // also a NaN time
    if (time >= last.time) return last.value;

    // first.time <= time < last.time, so the span [k0, k1) exists and has a positive length.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& k1 = *next;
    const Key& k0 = *(next - 1);
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float span = k1.time - k0.time;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace engine
