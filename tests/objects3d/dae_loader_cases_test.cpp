// The COLLADA reader's finer rules, each on a small document: corner tuples and the polygon
// fan, transparency, light kinds, texture names, where instanced cameras and lights end up, skins
// and channels of other shapes.
#include <gtest/gtest.h>

#include "collada_documents.h"
#include "collada_test_support.h"
#include "matrix_near.h"

namespace {

// Tolerance for the float comparisons of alphas, light colours and instanced transforms; the
// whole-matrix channel test compares with zero tolerance instead, because its values are read
// exactly.
constexpr float EPSILON = 1e-5f;

// A mesh "m" with 8 positions, 8 normals, 4 texture coordinates and one primitive element.
std::string mesh_document(const std::string& primitive) {
    // The positions hold 24 floats (8 triples), the normals 24 (8 triples) and the texture
    // coordinates 8 (4 pairs), so corner indices 0 to 7 are valid for positions and normals and 0
    // to 3 for texture coordinates. The primitive follows the vertices element, and its VERTEX
    // input names #vtx.
    return collada_document(
        "<library_geometries><geometry id=\"m\"><mesh>" +
            float_source("pos", "0 0 0 1 0 0 1 1 0 0 1 0 0 0 1 1 0 1 1 1 1 0 1 1", 3) +
            float_source("nrm", "0 0 1 0 0 1 0 0 1 0 0 1 0 1 0 0 1 0 0 1 0 0 1 0", 3) +
            float_source("uv", "0 0 1 0 1 1 0 1", 2) +
            "<vertices id=\"vtx\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>" + primitive +
            "</mesh></geometry></library_geometries>",
        "<node id=\"n\"><instance_geometry url=\"#m\"/></node>");
}

TEST(ColladaCases, CornerTuplesSplitByOffsetAndPolygonsBecomeFans) {
    struct Case {
        const char* name;
        std::string primitive;
        // The expected index lists for each kind; a list stays empty when the primitive has no
        // input of that kind.
        IndexList vertices, normals, texcoords;
    };
    // Each case puts its VERTEX input at offset 0, so the first number of every corner tuple is a
    // position index.
    const std::string vertex = "<input semantic=\"VERTEX\" source=\"#vtx\" offset=\"0\"/>";
    // A polygon becomes a fan around its first corner: 0 1 2 3 gives 0 1 2 and 0 2 3, and the
    // pentagon 4 5 6 7 0 gives 4 5 6, 4 6 7 and 4 7 0. With two offsets, 0 5 1 6 2 7 is read as
    // pairs, so the positions are 0 1 2 and the normals 5 6 7. In the colour case the tuples have
    // three numbers: the 9s at offset 2 fill no list, and the texture coordinates 3 2 1 come from
    // offset 1.
    const Case cases[] = {
        {"one polygon, one input",
         "<polygons>" + vertex + "<p>0 1 2 3</p></polygons>",
         {0, 1, 2, 0, 2, 3},
         {},
         {}},
        {"a pentagon",
         "<polygons>" + vertex + "<p>4 5 6 7 0</p></polygons>",
         {4, 5, 6, 4, 6, 7, 4, 7, 0},
         {},
         {}},
        {"triangles with normals at offset 1",
         "<triangles>" + vertex +
             "<input semantic=\"NORMAL\" source=\"#nrm\" offset=\"1\"/><p>0 5 1 6 2 7</p></triangles>",
         {0, 1, 2},
         {5, 6, 7},
         {}},
        // A colour takes its place in the tuple; an input without offset keeps the one it had.
        {"colour and texture coordinates",
         "<triangles>" + vertex +
             "<input semantic=\"COLOR\" source=\"#c\" offset=\"2\"/>"
             "<input semantic=\"TEXCOORD\" source=\"#uv\" offset=\"1\"/>"
             "<input semantic=\"TEXCOORD\" source=\"#uv\"/><p>0 3 9 1 2 9 2 1 9</p></triangles>",
         {0, 1, 2},
         {},
         {3, 2, 1}},
        {"two p elements of polygons",
         "<polygons>" + vertex + "<p>0 1 2</p><p>3 4 5 6</p></polygons>",
         {0, 1, 2, 3, 4, 5, 3, 5, 6},
         {},
         {}},
        // A piece that is no number repeats the index before it.
        {"a stray letter", "<triangles>" + vertex + "<p>0 1 x</p></triangles>", {0, 1, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColladaFiles files;
        // Each case is written as the default scene.dae and read again with a fresh root node.
        const ColladaScene scene = files.read(mesh_document(c.primitive));
        ASSERT_EQ(scene.geom_objects.size(), 1u);
        EXPECT_EQ(scene.geom_objects[0]->ivertices, c.vertices);
        EXPECT_EQ(scene.geom_objects[0]->inormals, c.normals);
        EXPECT_EQ(scene.geom_objects[0]->itexcoords, c.texcoords);
    }
}

TEST(ColladaCases, TriangleElementsComeBeforePolygonElementsWithTheFirstElementsInputs) {
    ColladaFiles files;
    const std::string vertex = "<input semantic=\"VERTEX\" source=\"#vtx\" offset=\"0\"/>";
    const ColladaScene scene =
        files.read(mesh_document("<polygons>" + vertex + "<p>0 1 2 3</p></polygons><triangles>" + vertex +
                                 "<p>4 5 6</p></triangles>"));
    // The triangles element is written second but becomes object 0; the polygons become object 1,
    // fanned into 0 1 2 and 0 2 3.
    ASSERT_EQ(scene.geom_objects.size(), 2u);
    EXPECT_EQ(scene.geom_objects[0]->ivertices, (IndexList{4, 5, 6}));
    EXPECT_EQ(scene.geom_objects[1]->ivertices, (IndexList{0, 1, 2, 0, 2, 3}));
    // nodes[0] is the root given to the reader, so node n is nodes[1]; it holds both objects.
    EXPECT_EQ(scene.nodes[1]->objects, (IndexList{0, 1}));
}

// An effect "fx" with the given shading children, used by material "m".
std::string effect_document(const std::string& shading, const std::string& profile_params = "",
                            const std::string& images = "") {
    // Images go before the materials, and the extra profile parameters go inside profile_COMMON
    // ahead of the technique. The visual scene is left empty.
    return collada_document(
        images +
        "<library_materials><material id=\"m\"><instance_effect url=\"#fx\"/>"
        "</material></library_materials><library_effects><effect id=\"fx\"><profile_COMMON>" +
        profile_params + "<technique sid=\"t\"><blinn>" + shading +
        "</blinn></technique></profile_COMMON></effect></library_effects>");
}

// The expected alphas follow these rules. With no transparent element, the alpha is 1 minus the
// transparency (0.25 gives 0.75). With "A_ONE", the alpha is the colour's RGB average times the
// transparency. Otherwise it is 1 minus that product, so 0.2 on white gives 0.8.
TEST(ColladaCases, TransparencyBecomesTheAlphaOfEveryColour) {
    struct Case {
        const char* shading;
        float alpha;
    };
    const Case cases[] = {
        {"<transparent opaque=\"A_ONE\"><color>1 1 1 1</color></transparent><transparency><float>0.5</float>"
         "</transparency>",
         0.5f},
        {"<transparent><color>1 1 1 1</color></transparent><transparency><float>0.5</float></transparency>",
         0.5f},
        {"<transparency><float>1.0</float></transparency>", 0.0f},
        {"<transparency><float>0.25</float></transparency>", 0.75f},
        // The average of the transparent colour weighs the transparency.
        {"<transparent opaque=\"A_ONE\"><color>0.5 0.25 0 "
         "1</color></transparent><transparency><float>0.6</float>"
         "</transparency>",
         0.15f},
        // Only "A_ONE" exactly is direct.
        {"<transparent opaque=\"a_one\"><color>1 1 1 1</color></transparent><transparency><float>0.2</float>"
         "</transparency>",
         0.8f},
        // A texture's transparency leaves the colours alone.
        {"<transparent><texture "
         "texture=\"img\"/></transparent><transparency><float>0.5</float></transparency>",
         1.0f},
        {"<transparent opaque=\"A_ONE\"><color>1 1 1 1</color></transparent>", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shading);
        ColladaFiles files;
        const ColladaScene scene = files.read(effect_document(c.shading));
        // materials[0] is the built-in material, so the document's material m is materials[1].
        const Material& m = *scene.materials[1];
        // All four colours must carry the same alpha, not only the diffuse one.
        for (const Color* colour : {&m.emission, &m.ambient, &m.diffuse, &m.specular})
            EXPECT_NEAR(colour->a, c.alpha, EPSILON);
    }
}

TEST(ColladaCases, TextureFilesAreTheImagesOwnNameBesideTheDocument) {
    ColladaFiles files;
    // Paths mix both kinds of separator and a file URL. Only the last part after either separator
    // is kept, lowercased.
    const std::string images =
        "<library_images><image id=\"Glow\"><init_from>file:///C:/art\\maps/Glow.TGA</init_from></image>"
        "<image id=\"Base\"><init_from>maps\\sub/dir\\Base.png</init_from></image>"
        "<image id=\"Dull\"><init_from>dull.bmp</init_from></image></library_images>";
    // The texture attributes "BASE" and "glow" differ in case from the image ids Base and Glow,
    // and they still resolve to those images.
    const ColladaScene scene =
        files.read(effect_document("<emission><texture texture=\"Dull\"/></emission><diffuse><texture "
                                   "texture=\"BASE\"/></diffuse><glow><texture texture=\"glow\"/></glow>",
                                   "", images),
                   "deep/er/scene.dae");
    // The names are resolved against the document's own folder, deep/er under the temporary
    // folder, not against the working directory.
    const std::string directory = files.folder.path() + "/deep/er/";
    const Material& m = *scene.materials[1];
    EXPECT_EQ(m.diff_tex_fname, directory + "base.png");
    EXPECT_EQ(m.glow_tex_fname, directory + "glow.tga");
    // A texture under emission is named but no material uses it; its slot's colour is -1.
    EXPECT_EQ(scene.texture_files, (std::vector<std::string>{directory + "dull.bmp", directory + "base.png",
                                                             directory + "glow.tga"}));
    EXPECT_FLOAT_EQ(m.emission.r, -1.0f);
    EXPECT_FLOAT_EQ(m.emission.a, -1.0f);
}

TEST(ColladaCases, AmbientLightsHaveTheirColourAndOtherKindsKeepEveryDefault) {
    ColladaFiles files;
    const ColladaScene scene = files.read(collada_document(
        "<library_lights><light id=\"Amb\"><technique_common><ambient><color>0.1 0.2 0.3</color></ambient>"
        "</technique_common></light><light id=\"Spot\"><technique_common><spot><color>0.5 0.5 "
        "0.5</color></spot>"
        "</technique_common></light></library_lights>"));
    ASSERT_EQ(scene.lights.size(), 2u);
    EXPECT_EQ(scene.lights[0]->type, LIGHT_TYPE_AMBIENT);
    EXPECT_NEAR(scene.lights[0]->ambient.b, 0.3f, EPSILON);
    const Light defaults;
    // The light's name is its id lowercased, "Spot" becoming "spot". A spot light gets no kind or
    // colour of its own here.
    EXPECT_EQ(scene.lights[1]->name, "spot");
    EXPECT_EQ(scene.lights[1]->type, defaults.type);
    EXPECT_EQ(scene.lights[1]->diffuse.r, defaults.diffuse.r);
    EXPECT_EQ(scene.lights[1]->linear_attenuation, defaults.linear_attenuation);
}

TEST(ColladaCases, InstancedCamerasAndLightsTakeTheTransformsAboveThemSoFar) {
    ColladaFiles files;
    // The root's translation and the one after the instances both lie outside what the instances
    // take.
    const ColladaScene scene = files.read(collada_document(
        "<library_cameras><camera "
        "id=\"c\"><optics><technique_common><perspective/></technique_common></optics>"
        "</camera></library_cameras><library_lights><light "
        "id=\"l\"><technique_common><point/></technique_common>"
        "</light></library_lights>",
        "<translate>100 100 100</translate>"  // on the root, which does not count
        "<node id=\"a\"><translate>1 0 0</translate><node id=\"b\"><rotate>0 0 1 90</rotate>"
        "<translate>2 0 0</translate><instance_camera url=\"#c\"/><instance_light url=\"#l\"/>"
        "<translate>50 0 0</translate></node></node>"));
    // a: x + 1; b: a quarter turn, then 2 along its own x (world y).
    const Matrix world =
        Matrix::translation(1, 0, 0) * Matrix::rotation(90, 0, 0, 1) * Matrix::translation(2, 0, 0);
    // The camera keeps the inverse of its world transform, a view matrix. The light keeps the
    // world image of the origin: T(2,0,0) gives (2,0,0), the quarter turn gives (0,2,0), and
    // T(1,0,0) gives (1,2,0).
    EXPECT_TRUE(matrix_near(scene.cameras[0]->matrix, world.inverse(), EPSILON));
    EXPECT_TRUE(vector_near(scene.lights[0]->position, {1, 2, 0, 1}, EPSILON));
    // nodes[2] is b, the node that instances the camera and the light, and it records index 0 of
    // each.
    EXPECT_EQ(scene.nodes[2]->cameras, IndexList{0});
    EXPECT_EQ(scene.nodes[2]->lights, IndexList{0});
}

// A skin "s" on geometry "g" (one triangle) with joints `joints`, every vertex on joint 0.
std::string skin_document(const std::string& controllers, const std::string& joints,
                          const std::string& nodes) {
    // Every vertex has one influence, joint 0 with weight index 0, and the weight source holds the
    // single value 1. The bind source holds two identity matrices, one for each of the two joints
    // the tests name. The extra controllers come before "s" in the library.
    return collada_document(
        one_triangle_geometry("g") + "<library_controllers>" + controllers +
            "<controller id=\"s\"><skin source=\"#g\"><joints><input semantic=\"JOINT\" source=\"#s-j\"/>"
            "<input semantic=\"INV_BIND_MATRIX\" source=\"#s-b\"/></joints><vertex_weights><input "
            "semantic=\"JOINT\" source=\"#s-j\" offset=\"0\"/><input semantic=\"WEIGHT\" source=\"#s-w\" "
            "offset=\"1\"/><vcount>1 1 1</vcount><v>0 0 0 0 0 0</v></vertex_weights><source "
            "id=\"s-j\"><Name_array>" +
            joints +
            "</Name_array><technique_common><accessor/></technique_common></source><source "
            "id=\"s-w\"><float_array>1"
            "</float_array><technique_common><accessor/></technique_common></source><source "
            "id=\"s-b\"><float_array>"
            "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</float_array><technique_common>"
            "<accessor/></technique_common></source></skin></controller></library_controllers>",
        nodes + "<node id=\"holder\"><instance_controller url=\"#s\"/></node>");
}

TEST(ColladaCases, ControllersWithoutASkinAreSkippedAndUnknownJointsKeepNodeZero) {
    ColladaFiles files;
    const ColladaScene scene =
        files.read(skin_document("<controller id=\"shape\"><morph source=\"#g\"/></controller>",
                                 "Hip Nowhere", "<node id=\"Hip\" type=\"JOINT\"/>"));
    ASSERT_EQ(scene.controllers.size(), 1u);
    EXPECT_EQ(scene.controllers[0]->id, "s");
    // Hip is node 1, because the root is node 0. The joint "Nowhere" matches no node and keeps
    // index 0, which gives 1 0.
    EXPECT_EQ(scene.controllers[0]->joints, (IndexList{1, 0}));
    // The morph controller is dropped, so skin "s" is controller 0, instanced by holder, which is
    // nodes[2].
    EXPECT_EQ(scene.nodes[2]->controllers, IndexList{0});
}

TEST(ColladaCases, ChannelsOfWholeMatricesAndStridedInterpolations) {
    ColladaFiles files;
    const std::string m1 = "1 0 0 1 0 1 0 2 0 0 1 3 0 0 0 1", m2 = "2 0 0 0 0 2 0 0 0 0 2 0 0 0 0 1";
    // m1 is written row by row with its translation in the last column, so it reads as a
    // translation by (1, 2, 3); m2 is a uniform scaling by 2.
    std::string animation = animation_element("Move", "Thing/transform(0)(0)/matrix", "0 1", m1 + " " + m2,
                                              16, "float4x4", "LINEAR LINEAR BEZIER BEZIER");
    // The interpolation names read two at a time: key k's code is entry 2k.
    const std::string interp_accessor = "<accessor source=\"#Move-interp-array\" count=\"1\" stride=\"1\">";
    // Two keys with a stride of 2 over four names: key 0 reads entry 0 (LINEAR) and key 1 reads
    // entry 2 (BEZIER).
    animation.replace(animation.find(interp_accessor), interp_accessor.size(),
                      "<accessor source=\"#Move-interp-array\" count=\"2\" stride=\"2\">");
    const ColladaScene scene = files.read(
        collada_document("<library_animations><animation>" + animation + "</animation></library_animations>",
                         "<node id=\"thing\"/>"));
    ASSERT_EQ(scene.animations.size(), 1u);
    const Animation& a = *scene.animations[0];
    EXPECT_EQ(a.id, "default_anim");
    // The target is the part of the channel path before the first slash, lowercased: "Thing"
    // becomes "thing", which matches node thing, nodes[1].
    EXPECT_EQ(a.target, "thing");
    EXPECT_EQ(a.anim_type, ANIM_TYPE_MATRIX);
    ASSERT_EQ(a.matrix.size(), 2u);
    EXPECT_TRUE(matrix_near(a.matrix[0], Matrix::translation(1, 2, 3), 0));
    EXPECT_TRUE(matrix_near(a.matrix[1], Matrix::scaling(2, 2, 2), 0));
    EXPECT_EQ(a.interpolation_stride, 2);
    EXPECT_EQ(scene.nodes[1]->animations, IndexList{0});
}

}  // namespace
