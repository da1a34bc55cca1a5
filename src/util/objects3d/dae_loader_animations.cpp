// Animations: one channel per animation element (one level of nesting), acting on one node's
// rotation about an axis, translation or whole matrix, with its keys read from the sampler's
// input, output and interpolation sources.
#include "util/error/error.h"
#include "util/objects3d/dae_loader_readers.h"
#include "util/objects3d/dae_loader_text.h"

namespace collada {

namespace {

// A matrix key is sixteen floats.
constexpr size_t MATRIX_VALUES = 16;

// What an animation source holds, by the type and stride of its accessor.
struct SourceValues {
    // Only one of the four lists gets filled, chosen by the param type and the stride. The other
    // three stay empty.
    std::vector<float> floats;
    std::vector<std::string> names;
    std::vector<Vector> triples;
    std::vector<Matrix> matrices;
    int stride = 1;
};

SourceValues read_animation_source(const TiXmlElement* source) {
    const TiXmlElement* accessor = child(child(source, "technique_common"), "accessor");
    fatal_null_check(accessor);
    int count = 0;
    accessor->QueryIntAttribute("count", &count);
    // The count must be positive, but it does not limit parsing: the values come from the array's
    // whole text.
    fatal_assert(count > 0);
    SourceValues values;
    accessor->QueryIntAttribute("stride", &values.stride);
    // A missing stride attribute leaves the default of 1, and a written 0 is also taken as 1.
    if (values.stride == 0) values.stride = 1;
    // The array's id keeps its case: it is compared with the array's own "id" as written.
    std::string array_id = attribute(accessor, "source");
    // Drops the first character of the reference, which is the '#': "#times-array" becomes
    // "times-array".
    if (!array_id.empty()) array_id.erase(0, 1);
    const TiXmlElement* param = accessor->FirstChildElement("param");
    fatal_null_check(param);
    const std::string type = lower_case(attribute(param, "type"));

    const TiXmlElement* array = nullptr;
    for_each_child(source, [&](const TiXmlElement* c) {
        // The first child whose id matches wins. Requiring the id attribute to exist keeps a child
        // without an id from matching an empty array_id.
        if (array == nullptr && attribute(c, "id") == array_id && has_attribute(c, "id")) array = c;
    });
    if (array == nullptr) report_fatal_error("Failed to find array " << array_id);
    // The branches are tried in order: float with stride 1, then names at any stride, then float
    // with stride 3, then float or float4x4 with stride 16. Anything else is fatal; for example,
    // float with stride 2.
    if (type == "float" && values.stride == 1) {
        values.floats = parse_float_list(text_of(array));
    } else if (type == "name") {
        values.names = parse_name_list(text_of(array));
    } else if (type == "float" && values.stride == 3) {
        const std::vector<float> xyz = parse_scanned_float_list(text_of(array));
        const size_t i = xyz.size();
        // A count that is not a multiple of three is fatal; seven numbers, for example. Each
        // triple gets w = 1.
        if (i % 3 != 0) report_fatal_error("Failed assert 0 == ( i % 3 )");
        for (size_t k = 0; k < i; k += 3) values.triples.push_back({xyz[k], xyz[k + 1], xyz[k + 2], 1.0f});
    } else if ((type == "float" || type == "float4x4") && values.stride == 16) {
        const std::vector<float> numbers = parse_scanned_float_list(text_of(array));
        // Numbers short of a whole matrix at the end are dropped, so 35 numbers give two matrices.
        // A resulting count mismatch is left for check_keys to report.
        for (size_t k = 0; k + MATRIX_VALUES <= numbers.size(); k += MATRIX_VALUES)
            values.matrices.push_back(matrix_from_rows(&numbers[k]));
    } else {
        report_fatal_error("Unsupported array of stride " << values.stride << " and type " << type);
    }
    return values;
}

// Type and axis from the channel target ("node/rotateY.ANGLE"), then the target cut to the node.
void read_target(const TiXmlElement* channel, Animation& animation) {
    animation.target = lower_case(attribute(channel, "target"));
    const std::string& target = animation.target;
    struct Kind {
        const char* part;
        int type;
        Vector axis;
    };
    // The target is lowercased first, so "rotateY" matches "rotatey". The first entry found
    // anywhere in the target wins.
    static const Kind KINDS[] = {
        {"rotatex", ANIM_TYPE_ROTATION, {1, 0, 0, 1}}, {"rotatey", ANIM_TYPE_ROTATION, {0, 1, 0, 1}},
        {"rotatez", ANIM_TYPE_ROTATION, {0, 0, 1, 1}}, {"translate", ANIM_TYPE_TRANSLATION, {0, 0, 0, 1}},
        {"matrix", ANIM_TYPE_MATRIX, {0, 0, 0, 1}},
    };
    const Kind* kind = nullptr;
    for (const Kind& k : KINDS)
        if (kind == nullptr && target.find(k.part) != std::string::npos) kind = &k;
    if (kind == nullptr) report_fatal_error("Unknown animation target " << target);
    animation.anim_type = kind->type;
    // Only rotations get an axis; the other types keep the default {0, 0, 0, 1}.
    if (kind->type == ANIM_TYPE_ROTATION) animation.axis = kind->axis;
    const size_t slashpos = target.find('/');
    fatal_assert(std::string::npos != slashpos);
    // For example, "body/rotatey.angle" leaves "body". A target without a '/' is fatal.
    animation.target = target.substr(0, slashpos);
}

// Sampling reads one value per key and the interpolation code before every key but the last.
void check_keys(const Animation& animation) {
    const size_t keys = animation.timeline.size();
    // Any type other than rotation or translation is counted by its matrices. read_target has
    // already rejected unknown targets.
    const size_t values = animation.anim_type == ANIM_TYPE_ROTATION      ? animation.rotation_amount.size()
                          : animation.anim_type == ANIM_TYPE_TRANSLATION ? animation.translation.size()
                                                                         : animation.matrix.size();
    if (keys == 0 || values != keys)
        report_fatal_error("Animation " << animation.id << " has " << keys << " key times and " << values
                                        << " key values");
    const long long stride = animation.interpolation_stride;
    // sample reads interpolation[prev * stride] for prev up to keys - 2, so 5 keys with stride 1
    // need at least 4 codes. A single key needs none. The signed arithmetic lets the stride check
    // run without unsigned wrap-around.
    if (keys > 1 &&
        (stride < 1 || (long long)(keys - 2) * stride >= (long long)animation.interpolation.size()))
        report_fatal_error("Animation " << animation.id << " has " << animation.interpolation.size()
                                        << " interpolation entries for " << keys << " keys");
}

void read_animation(const TiXmlElement* element, Animation& animation) {
    const std::string& id = animation.id;
    const TiXmlElement* channel = child(element, "channel");
    if (channel == nullptr) report_fatal_error("Animation " << id << " has no channel tag");
    if (!has_attribute(channel, "source")) report_fatal_error("Animation " << id << " has no channel source");
    const std::string reference = reference_id(attribute(channel, "source"));
    if (!has_attribute(channel, "target")) report_fatal_error("Animation " << id << " has no channel target");
    read_target(channel, animation);

    const TiXmlElement* sampler = child(element, "sampler");
    if (sampler == nullptr) report_fatal_error("Animation " << id << " has no sampler tag");
    if (!has_attribute(sampler, "id")) report_fatal_error("Animation " << id << " sampler is missing id");
    const std::string sampler_id = lower_case(attribute(sampler, "id"));
    // The channel's source must name this element's sampler.
    if (sampler_id != reference)
        report_fatal_error("Animation " << id << " channel source " << reference << " doesn't match sampler "
                                        << sampler_id);

    std::string input, output, interpolation;
    bool has_input = false, has_output = false, has_interpolation = false;
    // A later input with the same semantic overwrites an earlier one.
    for_each_child(sampler, "input", [&](const TiXmlElement* in) {
        const std::string semantic = lower_case(attribute(in, "semantic"));
        const std::string source = reference_id(attribute(in, "source"));
        if (semantic == "input") {
            input = source;
            has_input = true;
        } else if (semantic == "output") {
            output = source;
            has_output = true;
        } else if (semantic == "interpolation") {
            interpolation = source;
            has_interpolation = true;
        } else {
            report_fatal_error("Unknown semantic " << semantic << " in animation " << id);
        }
    });
    if (!has_input) report_fatal_error("Couldn't find sampler input in animation " << id);
    if (!has_output) report_fatal_error("Couldn't find sampler output in animation " << id);
    if (!has_interpolation) report_fatal_error("Couldn't find sampler interpolation in animation " << id);

    // Every source must be the sampler's input, output or interpolation source; any other is
    // fatal. Sources may come in any order.
    for_each_child(element, "source", [&](const TiXmlElement* source) {
        const std::string source_id = lower_case(attribute(source, "id"));
        if (source_id == input) {
            // Only the floats are kept. A timeline from a source of another shape ends up empty,
            // and check_keys reports it.
            animation.timeline = read_animation_source(source).floats;
        } else if (source_id == output) {
            SourceValues values = read_animation_source(source);
            // The list filled depends on the type that read_target set. For example, a translate
            // channel whose output is floats with stride 1 leaves translation empty, and
            // check_keys reports it.
            if (animation.anim_type == ANIM_TYPE_ROTATION)
                animation.rotation_amount = std::move(values.floats);
            else if (animation.anim_type == ANIM_TYPE_TRANSLATION)
                animation.translation = std::move(values.triples);
            else
                animation.matrix = std::move(values.matrices);
        } else if (source_id == interpolation) {
            SourceValues values = read_animation_source(source);
            // Any name other than linear or bezier is fatal. Bezier codes are later sampled as
            // linear ones.
            for (const std::string& name : values.names) {
                if (name == "linear")
                    animation.interpolation.push_back(ANIM_INTERPOLATION_LINEAR);
                else if (name == "bezier")
                    animation.interpolation.push_back(ANIM_INTERPOLATION_BEZIER);
                else
                    report_fatal_error("Got unknown interpolation type " << name);
            }
            // The stride is kept because sample finds the code of key k at k * stride.
            animation.interpolation_stride = values.stride;
        } else {
            report_fatal_error("Source id " << source_id << " didn't match anything!");
        }
    });
    // Checked only once every source is read, since the keys and values can arrive in either
    // order.
    check_keys(animation);
}

}  // namespace

void read_animations(const TiXmlElement* library, ColladaScene& scene) {
    for_each_child(library, [&](const TiXmlElement* element) {
        auto animation = std::make_unique<Animation>();
        // The id is lowercased. Every animation without an id is named "default_anim", so several
        // may share that name.
        animation->id = lower_case(has_attribute(element, "id") ? attribute(element, "id") : "default_anim");
        // One level of nesting: an animation that only groups another one.
        if (const TiXmlElement* nested = child(element, "animation")) element = nested;
        read_animation(element, *animation);
        scene.animations.push_back(std::move(animation));
    });
}

}  // namespace collada
