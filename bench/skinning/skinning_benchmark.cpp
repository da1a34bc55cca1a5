// Skinning time per frame (goal for the show's model: under 1 ms). The synthetic skin is a
// geodesic sphere bent by two joints: every vertex has two influences weighted by its x, and the
// second joint turns a little every frame, so every frame recomputes the whole skin.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "util/objects3d/dae_loader.h"
#include "util/objects3d/objects3d.h"
#include "util/objects3d/prefabs.h"

namespace {

constexpr float RADIUS = 1.0f;

// A joint node turning about z by up to 40 degrees over one second.
Node* add_turning_joint(Objects3D& scene, const char* name) {
    auto turn = std::make_unique<Animation>();
    turn->id = name;
    turn->anim_type = ANIM_TYPE_ROTATION;
    turn->axis = {0, 0, 1, 1};
    turn->timeline = {0, 1};
    turn->rotation_amount = {0, 40};
    turn->interpolation = {ANIM_INTERPOLATION_LINEAR, ANIM_INTERPOLATION_LINEAR};
    scene.animations.push_back(std::move(turn));
    auto joint = std::make_unique<Node>(scene.master_node->this_index);
    joint->name = name;
    joint->this_index = int(scene.nodes.size());
    joint->animations = {int(scene.animations.size() - 1)};
    scene.master_node->children.push_back(joint->this_index);
    scene.nodes.push_back(std::move(joint));
    return scene.nodes.back().get();
}

// The skinned sphere of 20 * 4^depth triangles; returns its object.
GeomObject* build_skinned_sphere(Objects3D& scene, int depth) {
    Mesh* mesh = create_icosahedron(RADIUS, depth, false).release();
    GeomObject* object = scene.create_object(mesh, new Material);
    Node* skinned = scene.add_object(object);
    object->prepare_deformation();
    const Node* fixed = add_turning_joint(scene, "fixed");
    const Node* bending = add_turning_joint(scene, "bending");
    scene.animations[0]->rotation_amount = {0, 0};  // the first joint stands still

    auto skin = std::make_unique<Controller>();
    skin->id = "sphere-skin";
    skin->joints = {fixed->this_index, bending->this_index};
    skin->inv_bind_matrices = {Matrix(), Matrix()};
    const size_t vertices = mesh->vertices.size() / 3;
    for (size_t i = 0; i < vertices; ++i) {
        const float bend = (mesh->vertices[3 * i] + RADIUS) / (2 * RADIUS);
        skin->weights.push_back(1.0f - bend);
        skin->weights.push_back(bend);
        skin->vcounts.push_back(2);
        skin->v.insert(skin->v.end(), {0, int(2 * i), 1, int(2 * i + 1)});
    }
    scene.controllers.push_back(std::move(skin));
    skinned->controllers = {int(scene.controllers.size() - 1)};
    return object;
}

void skin_frames(benchmark::State& state, Objects3D& scene, bool moving) {
    float time = 0.0f;
    for (auto _ : state) {
        if (moving) time = time >= 0.99f ? 0.0f : time + 0.01f;
        scene.update(time, false);
        // The draw buffers clear the flag once they have uploaded the new arrays.
        for (const auto& object : scene.geom_objects) object->vertex_dirty = false;
        benchmark::ClobberMemory();
    }
}

void count_vertices(benchmark::State& state, const Objects3D& scene) {
    size_t skinned = 0;
    for (const auto& controller : scene.controllers) skinned += controller->vcounts.size();
    state.counters["skinned_vertices"] = double(skinned);
}

void BM_SkinMoving(benchmark::State& state) {
    Objects3D scene;
    build_skinned_sphere(scene, int(state.range(0)));
    skin_frames(state, scene, true);
    count_vertices(state, scene);
}
BENCHMARK(BM_SkinMoving)->DenseRange(2, 5)->Unit(benchmark::kMillisecond);

void BM_SkinStandingStill(benchmark::State& state) {
    Objects3D scene;
    build_skinned_sphere(scene, int(state.range(0)));
    skin_frames(state, scene, false);
    count_vertices(state, scene);
}
BENCHMARK(BM_SkinStandingStill)->Arg(5)->Unit(benchmark::kMicrosecond);

std::string file_to_skin;

void BM_SkinFile(benchmark::State& state) {
    Objects3D scene;
    auto root = std::make_unique<Node>();
    scene.master_node = root.get();
    ColladaScene loaded = parse_collada(file_to_skin, std::move(root));
    place_collada_scene(loaded, scene);
    scene.set_looping(true);
    const float step = scene.animation_length > 0 ? scene.animation_length / 300.0f : 0.01f;
    float time = 0.0f;
    for (auto _ : state) {
        time += step;
        scene.update(time, false);
        for (const auto& object : scene.geom_objects) object->vertex_dirty = false;
        benchmark::ClobberMemory();
    }
    count_vertices(state, scene);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 2) {
        std::fprintf(stderr, "usage: skinning_benchmark [benchmark flags] [FILE.dae]\n");
        return 2;
    }
    if (argc == 2) {
        file_to_skin = argv[1];
        benchmark::RegisterBenchmark(("BM_SkinFile/" + file_to_skin).c_str(), BM_SkinFile)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
