// The draw buffers on a real context: filled on the first draw, refilled only where marked dirty
// (the buffers are read back from the GL), the element buffer beginning at the first corner drawn;
// and a picture of a sphere cut at half its height beside an exploded one
// (test-artifacts/objects3d_render/cut_and_explode.png).
#include <algorithm>
#include <cmath>
#include <vector>

#include "render_fixture.h"
#include "scene_builders.h"
#include "util/objects3d/prefabs.h"

namespace {

template <typename T>
std::vector<T> buffer_contents(GLenum target, GLuint buffer) {
    glBindBuffer(target, buffer);
    GLint bytes = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &bytes);
    std::vector<T> values(size_t(bytes) / sizeof(T));
    glGetBufferSubData(target, 0, bytes, values.data());
    glBindBuffer(target, 0);
    return values;
}

// Four triangles standing at heights 0, 1, 2, 3 (z), with normals, in front of the camera.
struct Steps {
    Steps() {
        Mesh* mesh = new Mesh;
        mesh->vertices_stride = mesh->normals_stride = 3;
        for (int i = 0; i < 4; ++i) {
            const float x = float(i) - 2, h = float(i);
            mesh->vertices.insert(mesh->vertices.end(), {x, 0, h, x + 1, 0, h, x, 0, h + 1});
            mesh->normals.insert(mesh->normals.end(), {0, -1, 0, 0, -1, 0, 0, -1, 0});
        }
        add_mesh_node(scene, mesh, "steps");
        object = scene.geom_objects.back().get();
        add_camera(scene, {0, -8, 2, 1}, {0, 0, 2, 1}, {0, 0, 1, 0}, 60.0f);
        RenderTest::prepare(scene);
    }
    std::vector<float> vertex_data() const {
        return buffer_contents<float>(GL_ARRAY_BUFFER, object->vertex_buffer);
    }
    std::vector<uint32_t> index_data() const {
        return buffer_contents<uint32_t>(GL_ELEMENT_ARRAY_BUFFER, object->index_buffer);
    }
    Objects3D scene;
    GeomObject* object;
};

TEST_F(RenderTest, TheBuffersAreRefilledOnlyWhenMarkedDirty) {
    Steps s;
    draw(s.scene, false);
    ASSERT_NE(s.object->vertex_buffer, 0u);
    ASSERT_NE(s.object->index_buffer, 0u);
    EXPECT_FALSE(s.object->vertex_dirty);
    EXPECT_FALSE(s.object->index_dirty);
    // Positions, then normals, no texture coordinates.
    std::vector<float> filled = s.object->mesh_ptr->vertices;
    filled.insert(filled.end(), s.object->mesh_ptr->normals.begin(), s.object->mesh_ptr->normals.end());
    EXPECT_EQ(s.vertex_data(), filled);
    EXPECT_EQ(s.index_data(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // Changed behind the flags' back: the buffers keep what they had.
    s.object->mesh_ptr->vertices[0] = 42;
    std::reverse(s.object->corner_indices.begin(), s.object->corner_indices.end());
    s.object->set_explode_factor(s.object->explode_factor);
    draw(s.scene, false);
    EXPECT_EQ(s.vertex_data(), filled);
    EXPECT_EQ(s.index_data(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // Marked as skinning marks it: the vertices go up again, the indices not.
    s.object->vertex_dirty = true;
    draw(s.scene, false);
    EXPECT_EQ(s.vertex_data()[0], 42.0f);
    EXPECT_EQ(s.index_data()[0], 0u);
    EXPECT_FALSE(s.object->vertex_dirty);

    s.object->index_dirty = true;
    draw(s.scene, false);
    EXPECT_EQ(s.index_data(), (std::vector<uint32_t>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST_F(RenderTest, TheElementBufferBeginsAtTheFirstCornerDrawn) {
    Steps s;
    s.object->set_z_sort(true);
    // Keys 1, 2, 3, 4 over heights 0 to 4: low 2.4 leaves out the lowest step, high 3.2 the two
    // highest.
    s.object->set_cut_low(0.6f);
    s.object->set_cut_high(0.2f);
    draw(s.scene, false);
    EXPECT_EQ(s.object->skipped_indices_start, 3);
    EXPECT_EQ(s.object->skipped_indices_end, 6);
    EXPECT_EQ(s.index_data(), (std::vector<uint32_t>{3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // A new start goes up; the end only shortens the draw.
    s.object->set_cut_low(0.8f);
    s.object->set_cut_high(0.4f);
    draw(s.scene, false);
    EXPECT_EQ(s.object->skipped_indices_start, 6);
    EXPECT_EQ(s.object->skipped_indices_end, 9);
    EXPECT_EQ(s.index_data(), (std::vector<uint32_t>{6, 7, 8, 9, 10, 11}));
}

// The share of the pixels between `inner` and `outer` pixels from `centre` that show something:
// all around (half 0), or at least `rise` pixels above (half 1) or below (half -1) it.
double covered_share(const BackBufferFrame& frame, ScreenPoint centre, double inner, double outer, int half,
                     int rise = 2) {
    int covered = 0, all = 0;
    for (int y = centre.y - int(outer); y <= centre.y + int(outer); ++y)
        for (int x = centre.x - int(outer); x <= centre.x + int(outer); ++x) {
            const double r = std::hypot(x - centre.x, y - centre.y);
            if (r < inner || r > outer) continue;
            if (half != 0 && (y - centre.y) * half < rise) continue;
            ++all;
            covered += RenderTest::brightness(frame.at(x, y)) > 0;
        }
    return all == 0 ? 0 : double(covered) / all;
}

TEST_F(RenderTest, ACutSphereLosesItsTopAndAnExplodedOneFliesApart) {
    Objects3D scene;
    Node* cut = add_prefab_node(scene, create_icosahedron(1, 3, false), 2, Matrix::translation(-1.6f, 0, 0));
    Node* exploded =
        add_prefab_node(scene, create_icosahedron(1, 3, false), 3, Matrix::translation(1.6f, 0, 0));
    add_camera(scene, {0, -7, 0, 1}, {0, 0, 0, 1}, {0, 0, 1, 0}, 60.0f);
    add_point_light(scene, {-3, -6, 4, 1}, {0.9f, 0.9f, 0.9f, 1});
    prepare(scene);
    draw(scene, false);
    const BackBufferFrame whole(WIDTH, HEIGHT);

    GeomObject& cut_object = node_object(scene, *cut);
    cut_object.set_z_sort(true);
    cut_object.set_cut_high(0.5f);
    GeomObject& exploded_object = node_object(scene, *exploded);
    exploded_object.set_explode(true);
    exploded_object.set_explode_factor(0.4f);
    draw(scene, false);
    keep_picture("cut_and_explode");
    const BackBufferFrame changed(WIDTH, HEIGHT);

    // The sphere's outline: the unit sphere seen from 7 units away.
    const ScreenPoint left = project(scene, {-1.6f, 0, 0, 1}), right = project(scene, {1.6f, 0, 0, 1});
    const double radius = project(scene, {1.6f + 7 / std::sqrt(48.0f), 0, 0, 1}).x - right.x;
    ASSERT_GT(radius, 20);
    EXPECT_GT(covered_share(whole, left, 0, radius - 2, 1), 0.99);
    EXPECT_LT(covered_share(changed, left, 0, radius - 2, 1), 0.01) << "upper half of the cut sphere";
    // Below the band of triangles that reach across the middle, the bowl is whole.
    EXPECT_GT(covered_share(changed, left, 0, radius - 2, -1, int(radius / 4)), 0.99)
        << "lower half of the cut sphere";

    // Past the whole sphere's outline the exploded one's pieces show.
    EXPECT_EQ(covered_share(whole, right, radius + 2, radius * 1.25, 0), 0.0);
    EXPECT_GT(covered_share(changed, right, radius + 2, radius * 1.25, 0), 0.5);
}

}  // namespace
