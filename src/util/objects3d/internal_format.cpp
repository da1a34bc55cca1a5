#include "util/objects3d/internal_format.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "util/data/data.h"
#include "util/data/little_endian.h"
#include "util/error/error.h"
#include "util/objects3d/checked_record.h"
#include "util/objects3d/objects3d.h"

namespace {

constexpr int HEADER_COUNTS = 8;
constexpr int HEADER_SIZE = HEADER_COUNTS * 4;
constexpr size_t MATRIX_SIZE = 64;
constexpr size_t TRIPLE_SIZE = 12;

// Sizes of the fixed parts.
constexpr size_t CAMERA_SIZE = MATRIX_SIZE + 4 * 4;
constexpr size_t LIGHT_SIZE = 4 * 4 + 3 * 4 + 3 * 16 + 5 * 4 + 4;
constexpr size_t ANIMATION_SIZE = 4 + 3 * 4 + 4;
constexpr size_t MATERIAL_SIZE = 5 * 16 + 4;
constexpr size_t CONTROLLER_SIZE = MATRIX_SIZE;
constexpr size_t MESH_SIZE = 3 * 4;
constexpr size_t GEOM_OBJECT_SIZE = 3 * 4;
constexpr size_t NODE_SIZE = MATRIX_SIZE + 3 * 4;

uint32_t float_bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

float bits_float(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

std::string record_name(const std::string& scene, const char* kind, size_t index) {
    return scene + "." + kind + std::to_string(index);
}

// Little-endian fields appended to a growing byte string (list entries) or to a fixed part.
class Bytes {
public:
    void put_int(int32_t value) {
        uint8_t field[4];
        write_u32_le(field, uint32_t(value));
        put(field, 4);
    }
    void put_float(float value) {
        uint8_t field[4];
        write_u32_le(field, float_bits(value));
        put(field, 4);
    }
    void put_triple(const Vector& v) {
        put_float(v.x);
        put_float(v.y);
        put_float(v.z);
    }
    void put_vector(const Vector& v) {
        put_triple(v);
        put_float(v.w);
    }
    void put_color(const Color& c) {
        put_float(c.r);
        put_float(c.g);
        put_float(c.b);
        put_float(c.a);
    }
    void put_matrix(const Matrix& m) {
        for (int k = 0; k < 16; ++k) put_float(m[k]);
    }
    const std::vector<uint8_t>& data() const { return bytes_; }

private:
    void put(const uint8_t* field, size_t n) { bytes_.insert(bytes_.end(), field, field + n); }
    std::vector<uint8_t> bytes_;
};

void add_bytes(const std::string& name, const Bytes& bytes) {
    add_data(name, int(bytes.data().size()), bytes.data().data());
}

void add_string(const std::string& name, const std::string& text) {
    add_data(name, int(text.size() + 1), text.c_str());
}

void add_ints(const std::string& name, const IndexList& values) {
    Bytes bytes;
    for (int32_t v : values) bytes.put_int(v);
    add_bytes(name, bytes);
}

void add_floats(const std::string& name, const std::vector<float>& values) {
    Bytes bytes;
    for (float v : values) bytes.put_float(v);
    add_bytes(name, bytes);
}

// The fixed part goes out only when it came to its table size exactly.
void add_fixed(const std::string& name, const Bytes& bytes, size_t buf_size) {
    const size_t pos = bytes.data().size();
    fatal_assert_equal(pos, buf_size);
    add_bytes(name, bytes);
}

void write_camera(const Camera& camera, const std::string& base) {
    add_string(base + "id", camera.get_name());
    Bytes buf;
    buf.put_matrix(camera.matrix);
    for (float value : {camera.xfov, camera.yfov, camera.znear, camera.zfar}) buf.put_float(value);
    const size_t pos = buf.data().size(), buf_size = CAMERA_SIZE;
    fatal_assert(pos == buf_size);
    add_bytes(base, buf);
}

void write_light(const Light& light, const std::string& base) {
    add_string(base + "id", light.get_name());
    Bytes buf;
    buf.put_vector(light.position);
    buf.put_triple(light.spot_direction);
    buf.put_color(light.ambient);
    buf.put_color(light.diffuse);
    buf.put_color(light.specular);
    for (float value : {light.constant_attenuation, light.linear_attenuation, light.quadratic_attenuation,
                        light.spot_cutoff, light.spot_exponent})
        buf.put_float(value);
    buf.put_int(light.type);
    const size_t pos = buf.data().size(), buf_size = LIGHT_SIZE;
    fatal_assert(pos == buf_size);
    add_bytes(base, buf);
}

void write_animation(const Animation& a, const std::string& base) {
    add_string(base + "id", a.id);
    add_string(base + "target", a.target);
    add_floats(base + "timeline", a.timeline);
    add_floats(base + "rotation_amount", a.rotation_amount);
    Bytes translation;
    for (const Vector& v : a.translation) translation.put_triple(v);
    add_bytes(base + "translation", translation);
    Bytes matrices;
    for (const Matrix& m : a.matrix) matrices.put_matrix(m);
    add_bytes(base + "matrix", matrices);
    add_ints(base + "interpolation", a.interpolation);
    Bytes buf;
    buf.put_int(a.anim_type);
    buf.put_triple(a.axis);
    buf.put_int(a.interpolation_stride);
    add_fixed(base, buf, ANIMATION_SIZE);
}

void write_material(const Material& m, const std::string& base) {
    add_string(base + "id", m.name);
    add_string(base + "fx", m.fx);
    add_string(base + "diff_tex_fname", m.diff_tex_fname);
    add_string(base + "glow_tex_fname", m.glow_tex_fname);
    Bytes buf;
    for (const Color& c : {m.emission, m.ambient, m.diffuse, m.specular, m.color_offset}) buf.put_color(c);
    buf.put_float(m.shininess);
    add_fixed(base, buf, MATERIAL_SIZE);
}

void write_controller(const Controller& c, const std::string& base) {
    add_string(base + "id", c.id);
    add_string(base + "skin_source", c.skin_source);
    add_ints(base + "joints", c.joints);
    add_floats(base + "weights", c.weights);
    add_ints(base + "vcounts", c.vcounts);
    add_ints(base + "v", c.v);
    Bytes matrices;
    for (const Matrix& m : c.inv_bind_matrices) matrices.put_matrix(m);
    add_bytes(base + "inv_bind_matrices", matrices);
    Bytes buf;
    buf.put_matrix(c.bind_shape_matrix);
    add_fixed(base, buf, CONTROLLER_SIZE);
}

void write_mesh(const Mesh& mesh, const std::string& base) {
    add_string(base + "id", mesh.name);
    add_floats(base + "vertices", mesh.vertices);
    add_floats(base + "normals", mesh.normals);
    add_floats(base + "texcoords", mesh.texcoords);
    Bytes buf;
    for (int stride : {mesh.vertices_stride, mesh.normals_stride, mesh.texcoords_stride}) buf.put_int(stride);
    add_fixed(base, buf, MESH_SIZE);
}

void write_geom_object(const GeomObject& object, const std::string& base) {
    add_string(base + "id", object.name);
    add_string(base + "material", object.material_symbol);
    add_ints(base + "ivertices", object.ivertices);
    add_ints(base + "inormals", object.inormals);
    add_ints(base + "itexcoords", object.itexcoords);
    Bytes buf;
    buf.put_int(object.mesh_id);
    buf.put_int(object.material_index);
    buf.put_int(object.textured ? 1 : 0);
    add_fixed(base, buf, GEOM_OBJECT_SIZE);
}

void write_node(const Node& node, const std::string& base) {
    add_string(base + "id", node.name);
    add_ints(base + "children", node.children);
    add_ints(base + "objects", node.objects);
    add_ints(base + "controllers", node.controllers);
    add_ints(base + "animations", node.animations);
    add_ints(base + "cameras", node.cameras);
    add_ints(base + "lights", node.lights);
    Bytes buf;
    buf.put_matrix(node.matrix);
    buf.put_int(node.joint_depth);
    buf.put_int(node.parent);
    buf.put_int(node.this_index);
    add_fixed(base, buf, NODE_SIZE);
}

template <typename T, typename Write>
void write_kind(const std::vector<std::unique_ptr<T>>& records, const std::string& scene, const char* kind,
                Write write) {
    for (size_t i = 0; i < records.size(); ++i) write(*records[i], record_name(scene, kind, i));
}

// ---- reading ----

struct FreeBytes {
    void operator()(char* p) const { std::free(p); }
};

// One entry's copy from the datafile; every read is checked against its size.
class Entry {
public:
    Entry(std::string name, char* data, int size)
        : name_(std::move(name)), data_(data), size_(size_t(size)) {}

    const std::string& name() const { return name_; }
    size_t size() const { return size_; }
    size_t pos() const { return pos_; }

    int32_t get_int() { return int32_t(read_u32_le(take(4))); }
    float get_float() { return bits_float(read_u32_le(take(4))); }
    Vector get_triple() {
        Vector v;
        v.x = get_float();
        v.y = get_float();
        v.z = get_float();
        v.w = 1.0f;
        return v;
    }
    Vector get_vector() {
        Vector v = get_triple();
        v.w = get_float();
        return v;
    }
    Color get_color() {
        Color c;
        c.r = get_float();
        c.g = get_float();
        c.b = get_float();
        c.a = get_float();
        return c;
    }
    Matrix get_matrix() {
        Matrix m;
        for (int k = 0; k < 16; ++k) m[k] = get_float();
        return m;
    }

    // The whole entry as a zero-terminated string.
    std::string get_string() {
        if (size_ == 0 || data_.get()[size_ - 1] != '\0')
            report_fatal_error("Compiled entry " << name_ << " is not a terminated string");
        pos_ = size_;
        return std::string(data_.get());
    }

    // The whole entry as a list of `element_size`-byte elements.
    template <typename T, typename Get>
    std::vector<T> get_list(size_t element_size, Get get) {
        if (size_ % element_size != 0)
            report_fatal_error("Compiled entry " << name_ << " holds " << size_
                                                 << " bytes, not a whole number of " << element_size
                                                 << "-byte elements");
        std::vector<T> values;
        values.reserve(size_ / element_size);
        while (pos_ < size_) values.push_back(get(*this));
        return values;
    }

    // A fixed part holds at least its fields; the size check after decoding catches a longer one.
    void require(size_t fields_size) const {
        if (size_ < fields_size)
            report_fatal_error("Compiled entry " << name_ << " holds " << size_ << " bytes, too few for its "
                                                 << fields_size << " bytes of fields");
    }

private:
    const uint8_t* take(size_t n) {
        if (n > size_ - pos_)
            report_fatal_error("Compiled entry " << name_ << " ends at byte " << size_ << ", read at " << pos_
                                                 << " needs " << n << " more");
        const uint8_t* field = reinterpret_cast<const uint8_t*>(data_.get()) + pos_;
        pos_ += n;
        return field;
    }

    std::string name_;
    std::unique_ptr<char, FreeBytes> data_;
    size_t size_;
    size_t pos_ = 0;
};

std::unique_ptr<Entry> fetch(const std::string& name) {
    int size = 0;
    char* data = get_data(name, &size);
    if (data == nullptr) return nullptr;
    return std::make_unique<Entry>(name, data, size);
}

// A variable part: the writer always writes it, so a missing one is damage.
Entry fetch_part(const std::string& name) {
    int size = 0;
    char* data = get_data(name, &size);
    if (data == nullptr) report_fatal_error("Missing compiled entry " << name);
    return Entry(name, data, size);
}

std::string read_string(const std::string& name) { return fetch_part(name).get_string(); }

IndexList read_ints(const std::string& name) {
    return fetch_part(name).get_list<int32_t>(4, [](Entry& e) { return e.get_int(); });
}

std::vector<float> read_floats(const std::string& name) {
    return fetch_part(name).get_list<float>(4, [](Entry& e) { return e.get_float(); });
}

std::vector<Matrix> read_matrices(const std::string& name) {
    std::unique_ptr<Entry> temp_buffer = fetch(name);
    fatal_null_check(temp_buffer);
    return temp_buffer->get_list<Matrix>(MATRIX_SIZE, [](Entry& e) { return e.get_matrix(); });
}

// The fixed part of a record, decoded by `decode`, which must consume it exactly.
template <typename Decode>
void read_fixed(const std::string& name, size_t fields_size, Decode decode) {
    std::unique_ptr<Entry> buf = fetch(name);
    fatal_null_check(buf);
    buf->require(fields_size);
    decode(*buf);
    const size_t pos = buf->pos(), buffer_size = buf->size();
    fatal_assert_equal(pos, buffer_size);
}

std::unique_ptr<Camera> read_camera(const std::string& base) {
    auto camera = std::make_unique<Camera>();
    camera->set_name(read_string(base + "id"));
    read_fixed(base, CAMERA_SIZE, [&](Entry& e) {
        camera->set_matrix(e.get_matrix());
        camera->set_xfov(e.get_float());
        camera->set_yfov(e.get_float());
        camera->set_znear(e.get_float());
        camera->set_zfar(e.get_float());
    });
    return camera;
}

std::unique_ptr<Light> read_light(const std::string& base) {
    auto light = std::make_unique<Light>();
    light->set_name(read_string(base + "id"));
    read_fixed(base, LIGHT_SIZE, [&](Entry& e) {
        light->set_position(e.get_vector());
        light->set_spot_direction(e.get_triple());
        light->set_ambient(e.get_color());
        light->set_diffuse(e.get_color());
        light->set_specular(e.get_color());
        light->set_constant_attenuation(e.get_float());
        light->set_linear_attenuation(e.get_float());
        light->set_quadratic_attenuation(e.get_float());
        light->set_spot_cutoff(e.get_float());
        light->set_spot_exponent(e.get_float());
        light->type = e.get_int();
    });
    return light;
}

std::unique_ptr<Animation> read_animation(const std::string& base) {
    auto a = std::make_unique<Animation>();
    a->id = read_string(base + "id");
    a->target = read_string(base + "target");
    a->timeline = read_floats(base + "timeline");
    a->rotation_amount = read_floats(base + "rotation_amount");
    a->translation = fetch_part(base + "translation").get_list<Vector>(TRIPLE_SIZE, [](Entry& e) {
        return e.get_triple();
    });
    a->matrix = read_matrices(base + "matrix");
    a->interpolation = read_ints(base + "interpolation");
    read_fixed(base, ANIMATION_SIZE, [&](Entry& e) {
        a->anim_type = e.get_int();
        a->axis = e.get_triple();
        a->interpolation_stride = e.get_int();
    });
    return a;
}

std::unique_ptr<Material> read_material(const std::string& base) {
    auto m = std::make_unique<Material>();
    m->name = read_string(base + "id");
    m->fx = read_string(base + "fx");
    m->diff_tex_fname = read_string(base + "diff_tex_fname");
    m->glow_tex_fname = read_string(base + "glow_tex_fname");
    read_fixed(base, MATERIAL_SIZE, [&](Entry& e) {
        for (Color* c : {&m->emission, &m->ambient, &m->diffuse, &m->specular, &m->color_offset})
            *c = e.get_color();
        m->shininess = e.get_float();
    });
    return m;
}

std::unique_ptr<Controller> read_controller(const std::string& base) {
    auto c = std::make_unique<Controller>();
    c->id = read_string(base + "id");
    c->skin_source = read_string(base + "skin_source");
    c->joints = read_ints(base + "joints");
    c->weights = read_floats(base + "weights");
    c->vcounts = read_ints(base + "vcounts");
    c->v = read_ints(base + "v");
    c->inv_bind_matrices = read_matrices(base + "inv_bind_matrices");
    read_fixed(base, CONTROLLER_SIZE, [&](Entry& e) { c->bind_shape_matrix = e.get_matrix(); });
    return c;
}

std::unique_ptr<Mesh> read_mesh(const std::string& base) {
    auto mesh = std::make_unique<Mesh>();
    mesh->name = read_string(base + "id");
    mesh->vertices = read_floats(base + "vertices");
    mesh->normals = read_floats(base + "normals");
    mesh->texcoords = read_floats(base + "texcoords");
    read_fixed(base, MESH_SIZE, [&](Entry& e) {
        mesh->vertices_stride = e.get_int();
        mesh->normals_stride = e.get_int();
        mesh->texcoords_stride = e.get_int();
    });
    return mesh;
}

std::unique_ptr<GeomObject> read_geom_object(const std::string& base, const Objects3D& scene) {
    auto newobj = std::make_unique<GeomObject>();
    newobj->name = read_string(base + "id");
    newobj->material_symbol = read_string(base + "material");
    newobj->ivertices = read_ints(base + "ivertices");
    newobj->inormals = read_ints(base + "inormals");
    newobj->itexcoords = read_ints(base + "itexcoords");
    read_fixed(base, GEOM_OBJECT_SIZE, [&](Entry& e) {
        newobj->mesh_id = e.get_int();
        newobj->material_index = e.get_int();
        newobj->textured = e.get_int() != 0;
    });
    const auto& meshes = scene.meshes;
    fatal_assert(newobj->mesh_id >= 0);
    if (!(meshes.size() > uint32_t(newobj->mesh_id)))
        report_fatal_error("Failed assert meshes.size() > (u32)newobj->mesh_id");
    newobj->mesh_ptr = meshes[size_t(newobj->mesh_id)].get();
    return newobj;
}

std::unique_ptr<Node> read_node(const std::string& base, Objects3D& scene) {
    auto node = std::make_unique<Node>();
    node->name = read_string(base + "id");
    node->children = read_ints(base + "children");
    node->objects = read_ints(base + "objects");
    node->controllers = read_ints(base + "controllers");
    node->animations = read_ints(base + "animations");
    node->cameras = read_ints(base + "cameras");
    node->lights = read_ints(base + "lights");
    read_fixed(base, NODE_SIZE, [&](Entry& e) {
        node->matrix = e.get_matrix();
        node->joint_depth = e.get_int();
        node->parent = e.get_int();
        node->this_index = e.get_int();
    });
    if (!node->controllers.empty())
        for (int object : node->objects)
            checked_record(scene.geom_objects, object, "Object").prepare_deformation();
    return node;
}

template <typename T, typename Read>
void read_kind(std::vector<std::unique_ptr<T>>& records, int32_t count, const std::string& scene,
               const char* kind, Read read) {
    for (int32_t i = 0; i < count; ++i) records.push_back(read(record_name(scene, kind, size_t(i))));
}

}  // namespace

void write_scene(const Objects3D& scene, const std::string& name) {
    Bytes header;
    for (size_t count :
         {scene.cameras.size(), scene.lights.size(), scene.animations.size(), scene.materials.size(),
          scene.controllers.size(), scene.meshes.size(), scene.geom_objects.size(), scene.nodes.size()})
        header.put_int(int32_t(count));
    add_bytes(name, header);

    write_kind(scene.cameras, name, "cam", write_camera);
    write_kind(scene.lights, name, "light", write_light);
    write_kind(scene.animations, name, "anim", write_animation);
    write_kind(scene.materials, name, "material", write_material);
    write_kind(scene.controllers, name, "controller", write_controller);
    write_kind(scene.meshes, name, "mesh", write_mesh);
    write_kind(scene.geom_objects, name, "geom_object", write_geom_object);
    write_kind(scene.nodes, name, "node", write_node);
}

void read_scene(Objects3D& scene, const std::string& name) {
    int32_t counts[HEADER_COUNTS];
    {
        std::unique_ptr<Entry> main_buffer = fetch(name);
        fatal_null_check(main_buffer);
        main_buffer->require(HEADER_SIZE);
        for (int32_t& count : counts) count = main_buffer->get_int();
    }
    read_kind(scene.cameras, counts[0], name, "cam", read_camera);
    read_kind(scene.lights, counts[1], name, "light", read_light);
    read_kind(scene.animations, counts[2], name, "anim", read_animation);
    read_kind(scene.materials, counts[3], name, "material", read_material);
    read_kind(scene.controllers, counts[4], name, "controller", read_controller);
    read_kind(scene.meshes, counts[5], name, "mesh", read_mesh);
    read_kind(scene.geom_objects, counts[6], name, "geom_object",
              [&](const std::string& base) { return read_geom_object(base, scene); });
    read_kind(scene.nodes, counts[7], name, "node",
              [&](const std::string& base) { return read_node(base, scene); });
}

std::vector<std::string> compiled_texture_files(const Objects3D& scene) {
    std::vector<std::string> files;
    for (const auto& material : scene.materials)
        for (const std::string* file : {&material->diff_tex_fname, &material->glow_tex_fname})
            if (!file->empty()) files.push_back(*file);
    return files;
}
