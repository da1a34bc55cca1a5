#include "util/objects3d/animation.h"

#include <algorithm>

#include "util/error/error.h"

namespace {

// Key values come from documents and compiled entries: fewer values than keys is a fatal report,
// not a read past the end.
template <typename T>
const T& key_value(const std::vector<T>& values, size_t key, const std::string& id) {
    if (key >= values.size())
        report_fatal_error("Animation " << id << " has " << values.size() << " values for key " << key);
    return values[key];
}

}  // namespace

void Animation::sample(float t, Matrix& m) {
    if (timeline.empty()) report_fatal_error("Animation " << id << " doesn't have timeline entries?");
    t = std::max(t, timeline[0]);

    const size_t last = timeline.size() - 1;
    // The first key after t, scanned in list order as the keys are stored.
    size_t next = size_t(std::find_if(timeline.begin(), timeline.end(), [t](float key) { return key > t; }) -
                         timeline.begin());
    size_t prev = next;
    float f = 1.0f;
    if (next > last) {
        prev = next = last;
    } else {
        // next > 0, as t is at least the first key time; and timeline[prev] <= t < timeline[next].
        prev = next - 1;
        const size_t code_index = prev * size_t(std::max(interpolation_stride, 0));
        const int code = key_value(interpolation, code_index, id);
        if (code != ANIM_INTERPOLATION_LINEAR && code != ANIM_INTERPOLATION_BEZIER)
            report_fatal_error("Unsupported interpolation type " << code);
        f = (t - timeline[prev]) / (timeline[next] - timeline[prev]);
    }

    switch (anim_type) {
    case ANIM_TYPE_ROTATION:
        m.rotate(lerp(key_value(rotation_amount, prev, id), key_value(rotation_amount, next, id), f), axis.x,
                 axis.y, axis.z);
        break;
    case ANIM_TYPE_TRANSLATION: {
        const Vector& a = key_value(translation, prev, id);
        const Vector& b = key_value(translation, next, id);
        m.translate(lerp(a.x, b.x, f), lerp(a.y, b.y, f), lerp(a.z, b.z, f));
        break;
    }
    case ANIM_TYPE_MATRIX:
        m = m * lerp(key_value(matrix, prev, id), key_value(matrix, next, id), f);
        break;
    default:
        report_fatal_error("Unknown animation type " << anim_type);
    }

    if (m != last_matrix) {
        last_time = lerp(timeline[prev], timeline[next], f);
        last_matrix = m;
    }
}
