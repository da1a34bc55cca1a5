// Scenes written as compiled entries into a container file and read back from it: equal record by
// record and written again to the same bytes, for small documents and for the corpus files the
// COLLADA reader takes; and damaged entries ending in the reader's fatal reports without a read
// outside any entry.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <optional>

#include "collada_documents.h"
#include "collada_test_support.h"
#include "report_capture.h"
#include "scene_records.h"
#include "util/data/container_image.h"
#include "util/data/data.h"
#include "util/objects3d/internal_format.h"

namespace {

const char* const CORPUS = "/usr/share/assimp/models/Collada/";

// The corpus files the COLLADA reader takes (tests/objects3d/collada_corpus.sh lists them too).
const char* const CORPUS_LOADED[] = {
    "COLLADA_triangulate.dae",  "Cinema4D.dae", "cube_triangulate.dae",     "duck_triangulate.dae",
    "kwxport_test_vcolors.dae", "regr01.dae",   "sphere_triangulate.dae",   "cube_with_2UVs.DAE",
    "earthCylindrical.DAE",     "teapots.DAE",  "teapot_instancenodes.DAE", "lights.dae",
};

std::vector<uint8_t> bytes_of(const DataEntry& entry) {
    return std::vector<uint8_t>(entry.data.get(), entry.data.get() + entry.size);
}

class CompiledSceneTest : public testing::Test {
protected:
    void SetUp() override { reset_datafile_for_tests(); }
    void TearDown() override { reset_datafile_for_tests(); }

    // The scene of a COLLADA document as the reader places it.
    void parse(Objects3D& scene, const std::string& path) {
        ColladaScene loaded = parse_collada(path, std::make_unique<Node>());
        place_collada_scene(loaded, scene);
    }

    // The compiled entries of `scene` under `name`, as a build run collects them.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> compile(const Objects3D& scene,
                                                                      const std::string& name) {
        reset_datafile_for_tests();
        set_datafile_mode(DATAFILE_MODE_WRITE);
        write_scene(scene, name);
        std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
        for (const DataEntry& entry : datafile_entries()) entries.emplace_back(entry.name, bytes_of(entry));
        reset_datafile_for_tests();
        return entries;
    }

    // Those entries as a container file, which the datafile then serves in read mode.
    void serve(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
        std::vector<uint8_t> body;
        for (const auto& [name, data] : entries) append_chunk(body, name, data.data(), uint32_t(data.size()));
        const std::string path = files.folder.write("data.trv", compress_container_body(body));
        reset_datafile_for_tests();
        set_datafile_mode(DATAFILE_MODE_READ);
        read_datafile(path);
    }

    // `scene` compiled into a container through the build run's own path (write_datafile) and read back.
    void round_trip(const Objects3D& scene, const std::string& name, Objects3D& read_back) {
        reset_datafile_for_tests();
        set_datafile_mode(DATAFILE_MODE_WRITE);
        write_scene(scene, name);
        const std::string path = files.folder.path("built.trv");
        write_datafile(path);
        reset_datafile_for_tests();
        set_datafile_mode(DATAFILE_MODE_READ);
        read_datafile(path);
        read_scene(read_back, name);
    }

    // `scene` read back equal record by record, and written again to the same bytes.
    void expect_round_trip(const Objects3D& scene, const std::string& name) {
        Objects3D read_back;
        round_trip(scene, name, read_back);
        expect_same_records(scene, read_back);
        EXPECT_EQ(compile(read_back, name), compile(scene, name));
    }

    ColladaFiles files;
};

TEST_F(CompiledSceneTest, SmallDocumentsComeBackRecordByRecordAndByteForByte) {
    const std::string documents[] = {
        collada_sample_document(),
        collada_document(one_triangle_geometry("tri"),
                         "<node id=\"Lone\"><instance_geometry url=\"#tri\"/></node>"),
        collada_document(""),
    };
    for (const std::string& document : documents) {
        Objects3D scene;
        parse(scene, files.folder.write("doc.dae", document));
        expect_round_trip(scene, "data/doc.dae");
    }
}

TEST_F(CompiledSceneTest, CorpusScenesComeBackRecordByRecordAndByteForByte) {
    for (const char* name : CORPUS_LOADED) {
        SCOPED_TRACE(name);
        Objects3D scene;
        parse(scene, std::string(CORPUS) + name);
        ASSERT_FALSE(scene.nodes.empty());
        expect_round_trip(scene, name);
    }
}

TEST_F(CompiledSceneTest, EntriesFollowTheirNamesAndLayouts) {
    Objects3D scene;
    parse(scene, files.folder.write("doc.dae", collada_sample_document()));
    const auto entries = compile(scene, "s.dae");
    auto find = [&](const std::string& name) -> const std::vector<uint8_t>* {
        for (const auto& entry : entries)
            if (entry.first == name) return &entry.second;
        return nullptr;
    };
    // The header first, its eight counts in kind order.
    ASSERT_EQ(entries[0].first, "s.dae");
    ASSERT_EQ(entries[0].second.size(), 32u);
    const size_t counts[] = {scene.cameras.size(),      scene.lights.size(),      scene.animations.size(),
                             scene.materials.size(),    scene.controllers.size(), scene.meshes.size(),
                             scene.geom_objects.size(), scene.nodes.size()};
    for (size_t k = 0; k < 8; ++k) {
        int32_t count;
        std::memcpy(&count, entries[0].second.data() + 4 * k, 4);
        EXPECT_EQ(size_t(count), counts[k]) << "count " << k;
    }
    // Fixed parts at their table sizes; a record's variable parts come before its fixed part.
    const std::pair<const char*, size_t> fixed[] = {
        {"s.dae.cam0", 80},        {"s.dae.light0", 100}, {"s.dae.anim0", 20},        {"s.dae.material0", 84},
        {"s.dae.controller0", 64}, {"s.dae.mesh0", 12},   {"s.dae.geom_object0", 12}, {"s.dae.node0", 76}};
    for (const auto& [name, size] : fixed) {
        ASSERT_NE(find(name), nullptr) << name;
        EXPECT_EQ(find(name)->size(), size) << name;
        ASSERT_NE(find(std::string(name) + "id"), nullptr) << name;
    }
    EXPECT_EQ(entries[1].first, "s.dae.cam0id");
    EXPECT_EQ(entries[2].first, "s.dae.cam0");
    // The root: "Master node" with its terminator; the built-in material has no textures.
    const std::string master = "Master node";
    EXPECT_EQ(*find("s.dae.node0id"),
              std::vector<uint8_t>(master.c_str(), master.c_str() + master.size() + 1));
    EXPECT_EQ(find("s.dae.material0diff_tex_fname")->size(), 1u);
    EXPECT_EQ(find("s.dae.material0glow_tex_fname")->size(), 1u);
    // Lists without a count: a mesh's vertices are 4 bytes a float.
    EXPECT_EQ(find("s.dae.mesh0vertices")->size(), 4 * scene.meshes[0]->vertices.size());
    // A leaf node's children list is empty.
    const size_t leaf = scene.nodes.size() - 1;
    ASSERT_TRUE(scene.nodes[leaf]->children.empty());
    EXPECT_EQ(find("s.dae.node" + std::to_string(leaf) + "children")->size(), 0u);
}

TEST_F(CompiledSceneTest, EmptyKindsAndTheTexturedFlag) {
    Objects3D scene;
    parse(scene, files.folder.write(
                     "doc.dae", collada_document(one_triangle_geometry("tri"),
                                                 "<node id=\"a\"><instance_geometry url=\"#tri\"/></node>")));
    ASSERT_TRUE(scene.cameras.empty());
    auto entries = compile(scene, "t.dae");
    for (auto& [name, data] : entries) {
        EXPECT_EQ(name.find("t.dae.cam"), std::string::npos) << name;
        if (name == "t.dae.geom_object0") data[8] = 7;  // any non-zero value is true
    }
    serve(entries);
    Objects3D read_back;
    read_scene(read_back, "t.dae");
    EXPECT_TRUE(read_back.cameras.empty());
    ASSERT_EQ(read_back.geom_objects.size(), 1u);
    EXPECT_TRUE(read_back.geom_objects[0]->textured);
    EXPECT_EQ(read_back.master_node, nullptr);  // load makes nodes[0] the master
}

// One damaged entry of the sample scene: removed (no bytes) or changed, and the report it ends in.
struct Damage {
    const char* entry;
    std::function<void(std::vector<uint8_t>&)> change;  // null: the entry is removed
    const char* message;
};

void cut(std::vector<uint8_t>& bytes, size_t n) { bytes.resize(bytes.size() - n); }
void grow(std::vector<uint8_t>& bytes, size_t n) { bytes.insert(bytes.end(), n, 0); }
void put_int(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

TEST_F(CompiledSceneTest, DamagedEntriesEndInFatalReports) {
    const Damage damages[] = {
        {"s", nullptr, "main_buffer is NULL"},
        {"s", [](auto& b) { cut(b, 1); },
         "Compiled entry s holds 31 bytes, too few for its 32 bytes of fields"},
        {"s", [](auto& b) { put_int(b, 28, 1000); }, "Missing compiled entry s.node"},
        {"s.cam0", nullptr, "buf is NULL"},
        {"s.cam0", [](auto& b) { cut(b, 4); }, "Compiled entry s.cam0 holds 76 bytes, too few for its 80"},
        {"s.light0", [](auto& b) { grow(b, 4); },
         "Failed assert pos == buffer_size\n pos is 100\n buffer_size is 104"},
        {"s.mesh0", [](auto& b) { grow(b, 4); },
         "Failed assert pos == buffer_size\n pos is 12\n buffer_size is 16"},
        {"s.mesh0", [](auto& b) { cut(b, 1); }, "Compiled entry s.mesh0 holds 11 bytes, too few for its 12"},
        {"s.node1", [](auto& b) { cut(b, 75); }, "Compiled entry s.node1 holds 1 bytes, too few for its 76"},
        {"s.mesh0vertices", [](auto& b) { cut(b, 1); }, "not a whole number of 4-byte elements"},
        {"s.anim0translation", [](auto& b) { grow(b, 1); }, "not a whole number of 12-byte elements"},
        {"s.anim0matrix", nullptr, "temp_buffer is NULL"},
        {"s.controller0inv_bind_matrices", nullptr, "temp_buffer is NULL"},
        {"s.controller0inv_bind_matrices", [](auto& b) { cut(b, 4); },
         "not a whole number of 64-byte elements"},
        {"s.material1id", [](auto& b) { cut(b, 1); },
         "Compiled entry s.material1id is not a terminated string"},
        {"s.material1fx", [](auto& b) { b.clear(); },
         "Compiled entry s.material1fx is not a terminated string"},
        {"s.node1children", nullptr, "Missing compiled entry s.node1children"},
        {"s.geom_object0", [](auto& b) { put_int(b, 0, -1); }, "Failed assert newobj->mesh_id >= 0"},
        {"s.geom_object0", [](auto& b) { put_int(b, 0, 99); },
         "Failed assert meshes.size() > (u32)newobj->mesh_id"},
        // The nodes' fixed part ends with the parent and the node's own index.
        {"s.node0", [](auto& b) { put_int(b, 72, 5); },
         "The nodes of compiled scene s are not one tree: node 0 has index 5"},
        {"s.node0children", [](auto& b) { b.insert(b.end(), b.begin(), b.begin() + 4); },
         "are not one tree: node 1 is listed as a child twice"},
    };
    Objects3D scene;
    parse(scene, files.folder.write("doc.dae", collada_sample_document()));
    ASSERT_FALSE(scene.controllers.empty());
    ASSERT_FALSE(scene.animations.empty());
    const auto intact = compile(scene, "s");
    for (const Damage& damage : damages) {
        SCOPED_TRACE(std::string(damage.entry) + ": " + damage.message);
        auto entries = intact;
        bool found = false;
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->first != damage.entry) continue;
            found = true;
            if (damage.change)
                damage.change(it->second);
            else
                entries.erase(it);
            break;
        }
        ASSERT_TRUE(found);
        serve(entries);
        Objects3D read_back;
        const FatalReport report = capture_report([&] { read_scene(read_back, "s"); });
        EXPECT_TRUE(reported_from(report, "src\\util\\objects3d\\internal_format.cpp"))
            << report_message(report);
        EXPECT_NE(report_message(report).find(damage.message), std::string::npos) << report_message(report);
    }
}

// A crafted chain in which every node lists the next one twice would make each walk over the
// scene visit the last node 2^40 times: the reader refuses it at once.
TEST_F(CompiledSceneTest, NodesThatAreNotOneTreeAreRefused) {
    Objects3D scene;
    for (int i = 0; i < 40; ++i) {
        auto node = std::make_unique<Node>(i - 1);
        node->this_index = i;
        if (i + 1 < 40) node->children = {i + 1, i + 1};
        scene.nodes.push_back(std::move(node));
    }
    serve(compile(scene, "chain"));
    Objects3D read_back;
    const FatalReport report = capture_report([&] { read_scene(read_back, "chain"); });
    EXPECT_EQ(report_message(report),
              "The nodes of compiled scene chain are not one tree: node 1 is listed as a child twice");
}

}  // namespace
