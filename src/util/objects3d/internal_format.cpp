/*
 * Writes a scene's records to datafile entries and reads them back. The main entry holds one
 * 32-bit count per record kind. Each record has an entry named by record_name for its fixed
 * fields, and one entry per variable part, a string or a list, named by appending the part's
 * suffix. Layout<Record> drives both directions, so writer and reader walk the same members in the
 * same order, all words little-endian. after_reading sees only the kinds read so far, so
 * for_each_kind must reach meshes before geom objects and those before nodes.
 */
#include "util/objects3d/internal_format.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>

#include "util/data/data.h"
#include "util/data/little_endian.h"
#include "util/error/error.h"
#include "util/objects3d/checked_record.h"
#include "util/objects3d/internal_format_layout.h"
#include "util/objects3d/node_tree.h"
#include "util/objects3d/objects3d.h"

using compiled_layout::for_each_kind;
using compiled_layout::KIND_COUNT;
using compiled_layout::Layout;
using compiled_layout::MATRIX_SIZE;
using compiled_layout::WithW;

namespace {

// A minimum: read_scene requires this many bytes of the main entry but does not check for more.
constexpr int HEADER_SIZE = KIND_COUNT * 4;

// Bytes a list element takes, by element type.
template <typename T>
constexpr size_t ELEMENT_SIZE = 0;
template <>
constexpr size_t ELEMENT_SIZE<int32_t> = 4;
template <>
constexpr size_t ELEMENT_SIZE<float> = 4;
// Three words: a list Vector loses w, and Entry::get sets it back to 1.
template <>
constexpr size_t ELEMENT_SIZE<Vector> = 12;
// get_list divides the entry size by this, while get(Matrix) reads 16 words, so the two must
// agree.
template <>
constexpr size_t ELEMENT_SIZE<Matrix> = MATRIX_SIZE;

// A bit copy, so that the exact float bits go out as one word.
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

// Example: scene "ball", kind "node", index 3 gives "ball.node3". Writer and reader build names
// the same way.
std::string record_name(const std::string& scene, const char* kind, size_t index) {
    return scene + "." + kind + std::to_string(index);
}

// A Vector field with all four of its words, as with_w marks it.
template <typename V>
struct AllFour {
    V& vector;
};

// A fixed field of `record`: the member itself, or the with_w view of it.
template <typename Record, typename Member>
auto& field(Record& record, Member member) {
    // A reference, so that Entry::get can write into the member.
    return record.*member;
}
template <typename Record, typename Member>
auto field(Record& record, WithW<Member> marked) {
    // On the write path Record is const, which makes this AllFour<const Vector> and selects that
    // put overload; on reading it is AllFour<Vector>.
    return AllFour<std::remove_reference_t<decltype(record.*marked.member)>>{record.*marked.member};
}

// Little-endian fields appended to a growing byte string (list entries) or to a fixed part.
class Bytes {
public:
    void put(int32_t value) { put_word(uint32_t(value)); }
    void put(float value) { put_word(float_bits(value)); }
    // A whole word, 0 or 1; reading takes any nonzero word as true.
    void put(bool value) { put(int32_t(value ? 1 : 0)); }
    void put(const Vector& v) {
        for (float value : {v.x, v.y, v.z}) put(value);
    }
    // x, y, z, then w, for fields marked with_w.
    void put(AllFour<const Vector> v) {
        put(v.vector);
        put(v.vector.w);
    }
    void put(const Color& c) {
        for (float value : {c.r, c.g, c.b, c.a}) put(value);
    }
    // The matrix's storage order, element 0 to 15.
    void put(const Matrix& m) {
        for (int k = 0; k < 16; ++k) put(m[k]);
    }
    const std::vector<uint8_t>& data() const { return bytes_; }

private:
    // write_u32_le fixes the byte order whatever the host's.
    void put_word(uint32_t value) {
        uint8_t word[4];
        write_u32_le(word, value);
        bytes_.insert(bytes_.end(), word, word + 4);
    }
    std::vector<uint8_t> bytes_;
};

void add_bytes(const std::string& name, const Bytes& bytes) {
    add_data(name, int(bytes.data().size()), bytes.data().data());
}

// The terminating zero is written too, which get_string requires; an empty string is one byte.
void write_part(const std::string& name, const std::string& text) {
    add_data(name, int(text.size() + 1), text.c_str());
}

template <typename T>
void write_part(const std::string& name, const std::vector<T>& list) {
    // Elements back to back with no count; the reader takes the count from the entry size.
    Bytes bytes;
    for (const T& element : list) bytes.put(element);
    add_bytes(name, bytes);
}

// The variable parts, then the fixed part, which goes out only when it came to its layout's size.
template <typename Record>
void write_record(const Record& record, const std::string& base) {
    using L = Layout<Record>;
    // The variable parts go first, in Layout order, each under its own suffixed name.
    std::apply([&](const auto&... part) { (write_part(base + part.suffix, record.*part.member), ...); },
               L::parts);
    Bytes buf;
    std::apply([&](const auto&... fixed) { (buf.put(field(record, fixed)), ...); }, L::fixed);
    const size_t pos = buf.data().size(), buf_size = L::fixed_size;
    // Catches a Layout whose fixed_size disagrees with the bytes its fixed fields actually put.
    fatal_assert_equal(pos, buf_size);
    add_bytes(base, buf);
}

template <typename Record>
void write_kind(const std::vector<std::unique_ptr<Record>>& records, const std::string& scene) {
    // The index becomes part of the name, so reading restores each record at the position other
    // records refer to.
    for (size_t i = 0; i < records.size(); ++i)
        write_record(*records[i], record_name(scene, Layout<Record>::kind, i));
}

// ---- reading ----

struct FreeBytes {
    // The datafile buffer is released with std::free when its Entry goes.
    void operator()(char* p) const { std::free(p); }
};

// One entry's copy from the datafile; every read is checked against its size.
class Entry {
public:
    // Takes ownership of `data`; reads start at byte 0.
    Entry(std::string name, char* data, int size)
        : name_(std::move(name)), data_(data), size_(size_t(size)) {}

    const std::string& name() const { return name_; }
    size_t size() const { return size_; }
    size_t pos() const { return pos_; }

    void get(int32_t& value) { value = int32_t(read_u32_le(take(4))); }
    void get(float& value) { value = bits_float(read_u32_le(take(4))); }
    void get(bool& value) {
        int32_t word;
        get(word);
        value = word != 0;
    }
    void get(Vector& v) {
        for (float* value : {&v.x, &v.y, &v.z}) get(*value);
        v.w = 1.0f;
    }
    void get(AllFour<Vector> v) {
        get(v.vector);
        get(v.vector.w);
    }
    void get(Color& c) {
        for (float* value : {&c.r, &c.g, &c.b, &c.a}) get(*value);
    }
    void get(Matrix& m) {
        for (int k = 0; k < 16; ++k) get(m[k]);
    }

    // The whole entry as a zero-terminated string.
    std::string get_string() {
        // The last byte must be zero; the string ends at the first zero byte, and pos_ moves to
        // the end so that the whole entry counts as consumed.
        if (size_ == 0 || data_.get()[size_ - 1] != '\0')
            report_fatal_error("Compiled entry " << name_ << " is not a terminated string");
        pos_ = size_;
        return std::string(data_.get());
    }

    // The whole entry as a list of elements.
    template <typename T>
    std::vector<T> get_list() {
        constexpr size_t element_size = ELEMENT_SIZE<T>;
        static_assert(element_size > 0, "a list element of a type without an encoding");
        // Example: a 24-byte entry of Vectors gives two, and a 26-byte one is fatal.
        if (size_ % element_size != 0)
            report_fatal_error("Compiled entry " << name_ << " holds " << size_
                                                 << " bytes, not a whole number of " << element_size
                                                 << "-byte elements");
        std::vector<T> values(size_ / element_size);
        for (T& value : values) get(value);
        return values;
    }

    // A fixed part holds at least its fields; the size check after decoding catches a longer one.
    void require(size_t fields_size) const {
        // Only a minimum; read_fixed checks after decoding that every byte was consumed.
        if (size_ < fields_size)
            report_fatal_error("Compiled entry " << name_ << " holds " << size_ << " bytes, too few for its "
                                                 << fields_size << " bytes of fields");
    }

private:
    const uint8_t* take(size_t n) {
        // Written as n > size_ - pos_, which cannot wrap since pos_ never passes size_. Example:
        // size 8, pos 4, a take of 8 is fatal.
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

// Null for a missing entry, so that the caller chooses its own report.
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
    // Unlike fetch, a missing part is fatal here with its name.
    if (data == nullptr) report_fatal_error("Missing compiled entry " << name);
    return Entry(name, data, size);
}

void read_part(const std::string& name, std::string& text) { text = fetch_part(name).get_string(); }

template <typename T>
void read_part(const std::string& name, std::vector<T>& list) {
    // A missing matrix list has a report of its own.
    if constexpr (std::is_same_v<T, Matrix>) {
        // A matrix list goes through fetch and fatal_null_check rather than fetch_part's message.
        std::unique_ptr<Entry> temp_buffer = fetch(name);
        fatal_null_check(temp_buffer);
        list = temp_buffer->get_list<T>();
    } else {
        list = fetch_part(name).get_list<T>();
    }
}

// The fixed part of a record, decoded by `decode`, which must consume it exactly.
template <typename Decode>
void read_fixed(const std::string& name, size_t fields_size, Decode decode) {
    std::unique_ptr<Entry> buf = fetch(name);
    fatal_null_check(buf);
    // The size is checked before decoding and the position after it, so a fixed part must be
    // exactly its fields.
    buf->require(fields_size);
    decode(*buf);
    const size_t pos = buf->pos(), buffer_size = buf->size();
    fatal_assert_equal(pos, buffer_size);
}

// What a record needs from the rest of the scene, or from its own setters, once its entries are read.
template <typename Record>
void after_reading(Record*, const Objects3D&) {}

// The setters lower-case the name (and derive the light's position matrix).
void after_reading(Camera* camera, const Objects3D&) { camera->set_name(camera->name); }

// The setters run again on the values just read, so that the lower-cased name and the derived
// position matrix match them.
void after_reading(Light* light, const Objects3D&) {
    light->set_name(light->name);
    light->set_position(light->position);
}

void after_reading(GeomObject* newobj, const Objects3D& scene) {
    const auto& meshes = scene.meshes;
    fatal_assert(newobj->mesh_id >= 0);
    if (!(meshes.size() > uint32_t(newobj->mesh_id)))
        report_fatal_error("Failed assert meshes.size() > (u32)newobj->mesh_id");
    // The pointer is not stored; it is restored from mesh_id, which must index a mesh already
    // read.
    newobj->mesh_ptr = meshes[size_t(newobj->mesh_id)].get();
}

// The objects of a skinned node get their deformed arrays.
void after_reading(Node* node, const Objects3D& scene) {
    // prepare_deformation returns early once an object has its lists, so an object shared by
    // several skinned nodes is prepared once.
    if (!node->controllers.empty())
        for (int object : node->objects)
            checked_record(scene.geom_objects, object, "Object").prepare_deformation();
}

template <typename Record>
std::unique_ptr<Record> read_record(const std::string& base, const Objects3D& scene) {
    using L = Layout<Record>;
    auto record = std::make_unique<Record>();
    // The same order as write_record: the variable parts, then the fixed part.
    std::apply([&](const auto&... part) { (read_part(base + part.suffix, (*record).*part.member), ...); },
               L::parts);
    read_fixed(base, L::fixed_size, [&](Entry& e) {
        std::apply([&](const auto&... fixed) { (e.get(field(*record, fixed)), ...); }, L::fixed);
    });
    after_reading(record.get(), scene);
    return record;
}

template <typename Record>
void read_kind(std::vector<std::unique_ptr<Record>>& records, int32_t count, const std::string& scene_name,
               const Objects3D& scene) {
    // The count comes from the header; a zero or negative count reads nothing.
    for (int32_t i = 0; i < count; ++i)
        records.push_back(
            read_record<Record>(record_name(scene_name, Layout<Record>::kind, size_t(i)), scene));
}

}  // namespace

void write_scene(const Objects3D& scene, const std::string& name) {
    Bytes header;
    // One count per kind, in for_each_kind's order, which read_scene relies on.
    for_each_kind(scene, [&](const auto& records) { header.put(int32_t(records.size())); });
    add_bytes(name, header);
    for_each_kind(scene, [&](const auto& records) { write_kind(records, name); });
}

void read_scene(Objects3D& scene, const std::string& name) {
    int32_t counts[KIND_COUNT];
    {
        // Scoped so that the main entry's buffer is freed before the records are read.
        std::unique_ptr<Entry> main_buffer = fetch(name);
        fatal_null_check(main_buffer);
        main_buffer->require(HEADER_SIZE);
        for (int32_t& count : counts) main_buffer->get(count);
    }
    const int32_t* count = counts;
    // `count` advances once per kind, pairing each kind with its header word in the writer's
    // order.
    for_each_kind(scene, [&](auto& records) { read_kind(records, *count++, name, scene); });
    if (const auto fault = node_tree_fault(scene.nodes))
        report_fatal_error("The nodes of compiled scene " << name << " are not one tree: " << *fault);
}

std::vector<std::string> compiled_texture_files(const Objects3D& scene) {
    std::vector<std::string> files;
    // Diffuse, then glow, for each material; empty names are skipped and duplicates kept.
    for (const auto& material : scene.materials)
        for (const std::string* file : {&material->diff_tex_fname, &material->glow_tex_fname})
            if (!file->empty()) files.push_back(*file);
    return files;
}
