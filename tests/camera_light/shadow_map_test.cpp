// The light's depth cube map as GL holds it: creation, the state of a face pass and its undoing,
// the calls that must do nothing, and re-creation at the window's width.
#include <vector>

#include "gl_fixture.h"
#include "matrix_near.h"
#include "util/fbo/fbo.h"
#include "util/light/light.h"

namespace {

class ShadowMap : public CameraLightGlTest {
protected:
    // Faces are addressed as GL_TEXTURE_CUBE_MAP_POSITIVE_X plus 0 to 5, the GL's consecutive face
    // order; the query reads the cube map currently bound, so callers bind it first.
    static GLint cube_face_level(int face, GLenum name) {
        GLint value = -1;
        glGetTexLevelParameteriv(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, name, &value);
        return value;
    }
    // Reads the cube map bound on the active unit, so it is only meaningful between a bind and an
    // unbind.
    static GLint cube_parameter(GLenum name) {
        GLint value = -1;
        glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, name, &value);
        return value;
    }
    // Reads the depth attachment of the framebuffer currently bound, so it is only useful between
    // begin_shadow_face and end_shadow_face.
    static GLint depth_attachment(GLenum name) {
        GLint value = -1;
        glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, name, &value);
        return value;
    }
    // One face of the cube map bound on unit 0, as floats.
    static std::vector<float> face_depths(const Light& light, int face) {
        // Binds on the active unit and unbinds afterwards, so readback leaves no texture bound.
        glBindTexture(GL_TEXTURE_CUBE_MAP, light.shadow_cube);
        // The faces are square at shadow_size, so a face holds shadow_size squared depths; the -1
        // fill would show any value glGetTexImage left unwritten.
        std::vector<float> depths(size_t(light.shadow_size) * size_t(light.shadow_size), -1.0f);
        glGetTexImage(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                      depths.data());
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        return depths;
    }
    // What a face pass must leave as it found it.
    struct Snapshot {
        // These are the framebuffer, draw buffer, stack depths and current matrix mode; box is the
        // viewport.
        GLint framebuffer, draw_buffer, attrib_depth, projection_depth, modelview_depth, matrix_mode;
        std::array<GLint, 4> box;
        bool lighting, offset_fill;
        Matrix projection, modelview;
        // Matrices are compared exactly, so any restored matrix must come back bit for bit.
        bool operator==(const Snapshot& o) const {
            return framebuffer == o.framebuffer && draw_buffer == o.draw_buffer &&
                   attrib_depth == o.attrib_depth && projection_depth == o.projection_depth &&
                   modelview_depth == o.modelview_depth && matrix_mode == o.matrix_mode && box == o.box &&
                   lighting == o.lighting && offset_fill == o.offset_fill && projection == o.projection &&
                   modelview == o.modelview;
        }
    };
    // Taken on the caller's state before a face pass and compared after it, so anything not
    // restored shows up as a mismatch.
    static Snapshot snapshot() {
        return {integer(GL_FRAMEBUFFER_BINDING_EXT),
                integer(GL_DRAW_BUFFER),
                integer(GL_ATTRIB_STACK_DEPTH),
                integer(GL_PROJECTION_STACK_DEPTH),
                integer(GL_MODELVIEW_STACK_DEPTH),
                integer(GL_MATRIX_MODE),
                viewport(),
                glIsEnabled(GL_LIGHTING) == GL_TRUE,
                glIsEnabled(GL_POLYGON_OFFSET_FILL) == GL_TRUE,
                gl_matrix(GL_PROJECTION_MATRIX),
                gl_matrix(GL_MODELVIEW_MATRIX)};
    }
    // A quad across the middle of the face's picture, 2 units in front of the light.
    static void draw_quad_in_front() {
        // The modelview is pushed and replaced by the identity so the quad sits in the face's own
        // eye space, then popped so the face pass's view is kept.
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glBegin(GL_QUADS);
        // With the face's 90-degree projection the half-width at distance 2 is 2, so corners at ±1
        // cover the middle half of the picture: on a 64-pixel face, pixels 16 to 47.
        glVertex3f(-1, -1, -2);
        glVertex3f(1, -1, -2);
        glVertex3f(1, 1, -2);
        glVertex3f(-1, 1, -2);
        glEnd();
        glPopMatrix();
    }
};

TEST_F(ShadowMap, SetShadowsMakesADepthCubeMapAndAFramebufferOnce) {
    Light light;
    // Turning shadows off on a light without a map allocates nothing.
    light.set_shadows(false);
    EXPECT_EQ(light.shadow_cube, 0u) << "shadows off make nothing";

    light.set_shadows(true);
    EXPECT_TRUE(light.shadows);
    ASSERT_NE(light.shadow_cube, 0u);
    ASSERT_NE(light.shadow_fbo, 0u);
    // set_shadows unbinds the cube map once it is made, leaving binding 0.
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_CUBE_MAP), 0) << "the cube map is left unbound";
    glBindTexture(GL_TEXTURE_CUBE_MAP, light.shadow_cube);
    EXPECT_EQ(cube_parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(cube_parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(cube_parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(cube_parameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(cube_parameter(GL_TEXTURE_WRAP_R), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(cube_parameter(GL_DEPTH_TEXTURE_MODE), GL_LUMINANCE);
    // Compare mode with GL_LEQUAL makes sampling return a depth comparison, not the stored depth.
    EXPECT_EQ(cube_parameter(GL_TEXTURE_COMPARE_MODE), GL_COMPARE_R_TO_TEXTURE);
    EXPECT_EQ(cube_parameter(GL_TEXTURE_COMPARE_FUNC), GL_LEQUAL);
    for (int face = 0; face < LIGHT_SHADOW_FACES; ++face) {
        // Every face takes the default shadow_size of 1024.
        EXPECT_EQ(cube_face_level(face, GL_TEXTURE_WIDTH), 1024) << "face " << face;
        EXPECT_EQ(cube_face_level(face, GL_TEXTURE_HEIGHT), 1024) << "face " << face;
        EXPECT_EQ(cube_face_level(face, GL_TEXTURE_INTERNAL_FORMAT), GL_DEPTH_COMPONENT24) << "face " << face;
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);

    const unsigned cube = light.shadow_cube, fbo = light.shadow_fbo;
    // A second set_shadows(true) reuses the existing cube map and framebuffer instead of making
    // new ones.
    light.set_shadows(true);
    EXPECT_EQ(light.shadow_cube, cube);
    EXPECT_EQ(light.shadow_fbo, fbo);

    // Unit 2 shows bind_shadow_map acts on whatever unit is active; the unit, binding and enable
    // are put back afterwards.
    glActiveTexture(GL_TEXTURE2);
    light.bind_shadow_map();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    EXPECT_EQ(GLuint(integer(GL_TEXTURE_BINDING_CUBE_MAP)), cube);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(ShadowMap, EachFaceDrawsIntoItsCubeFaceFromTheLightAndEndPutsEverythingBack) {
    Light light;
    light.set_position(1, 2, 3);
    light.set_shadow_range(0.5f, 10.0f);
    light.set_shadows(true);
    // Lighting on, an odd viewport and a translated modelview give the snapshot something that a
    // face pass must change and then restore.
    glEnable(GL_LIGHTING);
    glViewport(10, 20, 30, 40);
    glLoadMatrixf(Matrix::translation(4, 5, 6).data());
    const Snapshot before = snapshot();

    for (int face = 0; face < LIGHT_SHADOW_FACES; ++face) {
        SCOPED_TRACE(testing::Message() << "face " << face);
        light.begin_shadow_face(face);
        EXPECT_EQ(GLuint(integer(GL_FRAMEBUFFER_BINDING_EXT)), light.shadow_fbo);
        EXPECT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
        EXPECT_EQ(GLuint(depth_attachment(GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT)), light.shadow_cube);
        EXPECT_EQ(depth_attachment(GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE_EXT),
                  GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
        // Only a depth attachment is present, so draw and read buffers are GL_NONE for the
        // framebuffer to be complete.
        EXPECT_EQ(integer(GL_DRAW_BUFFER), GL_NONE);
        EXPECT_EQ(integer(GL_READ_BUFFER), GL_NONE);
        EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 1024, 1024}));
        // One attribute push per face pass; end_shadow_face is expected to pop it, bringing the
        // depth back.
        EXPECT_EQ(integer(GL_ATTRIB_STACK_DEPTH), before.attrib_depth + 1);
        // Front faces are culled during a face pass.
        EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_FRONT);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL) && glIsEnabled(GL_POLYGON_OFFSET_LINE) &&
                    glIsEnabled(GL_POLYGON_OFFSET_POINT));
        float offset[2] = {};
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &offset[0]);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &offset[1]);
        // Polygon offset factor and units are both 1 during a face pass.
        EXPECT_EQ(offset[0], 1.0f);
        EXPECT_EQ(offset[1], 1.0f);
        EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
        EXPECT_TRUE(matrix_near(gl_matrix(GL_PROJECTION_MATRIX), light.get_shadow_projection(), 0));
        // The light is first moved to the origin by its position matrix, then turned to the face
        // by that face's view.
        EXPECT_TRUE(matrix_near(gl_matrix(GL_MODELVIEW_MATRIX),
                                light.face_views[size_t(face)] * light.get_position_matrix(), 1e-6f));
        light.end_shadow_face();
        // end_shadow_face puts back every value the snapshot holds, the caller's odd viewport and
        // translated modelview included.
        EXPECT_TRUE(snapshot() == before);
        // The read buffer is not in the snapshot, so its return to the window's back buffer is
        // checked separately.
        EXPECT_EQ(integer(GL_READ_BUFFER), GL_BACK);
    }
    // SetUp resets neither lighting nor the cull face mode, so both are put back to the GL
    // defaults here for later tests.
    glDisable(GL_LIGHTING);
    glCullFace(GL_BACK);
}

TEST_F(ShadowMap, AFacePassClearsAndWritesDepthWhateverTheCallerLeft) {
    Light light;
    // With no map yet, set_shadow_viewport only records the size and makes no texture.
    light.set_shadow_viewport(64, 64);  // no map yet: only the size is kept
    EXPECT_EQ(light.shadow_cube, 0u);
    // Set before set_shadows so the map is made at 64 pixels and readback stays small.
    light.shadow_size = 64;
    light.set_shadow_range(0.5f, 10.0f);
    light.set_shadows(true);
    // Depth test and writes are turned off first, so the face pass must turn them on itself to
    // draw any depth.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);

    light.begin_shadow_face(4);
    draw_quad_in_front();
    light.end_shadow_face();
    std::vector<float> depths = face_depths(light, 4);
    // The quad covers the middle of the face at distance 2; the rest stays cleared.
    const float middle = depths[32 * 64 + 32];
    // Distance 2 lies between the near 0.5 and the far 10, so its window depth is strictly between
    // 0 and 1.
    EXPECT_GT(middle, 0.0f);
    EXPECT_LT(middle, 1.0f);
    EXPECT_EQ(depths[0], 1.0f);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the caller's depth state is back";
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE);

    // An empty pass must still clear the face, so the centre returns to the cleared 1.0.
    light.begin_shadow_face(4);
    light.end_shadow_face();
    depths = face_depths(light, 4);
    EXPECT_EQ(depths[32 * 64 + 32], 1.0f) << "the next pass starts from a cleared face";
    // Restores the GL defaults that SetUp does not reset.
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
}

TEST_F(ShadowMap, RefusedFacesAndShadowsOffDoNothing) {
    Light light;
    light.set_shadows(true);
    glViewport(10, 20, 30, 40);
    const Snapshot before = snapshot();
    // 6, -1 and 100 are outside faces 0 to 5; begin must change nothing, and the end that follows
    // must not pop or rebind anything either.
    for (int face : {6, -1, 100}) {
        light.begin_shadow_face(face);
        EXPECT_TRUE(snapshot() == before) << "face " << face;
        light.end_shadow_face();
        EXPECT_TRUE(snapshot() == before) << "end after face " << face;
    }
    // With shadows off even a valid face is refused.
    light.set_shadows(false);
    light.begin_shadow_face(0);
    EXPECT_TRUE(snapshot() == before) << "shadows off";
    light.end_shadow_face();
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(ShadowMap, EndKeepsAnOuterFramebufferWithAllItsTargets) {
    FBO outer(64, 64, 2);  // three colour targets
    // The outer framebuffer stands in for the caller's render target; end_shadow_face must return
    // to it rather than to the window's framebuffer 0.
    outer.bind(false);
    Light light;
    light.set_shadows(true);
    light.begin_shadow_face(0);
    light.end_shadow_face();
    EXPECT_EQ(GLuint(integer(GL_FRAMEBUFFER_BINDING_EXT)), outer.id);
    // All three of the outer framebuffer's draw buffers must come back, not only the first.
    EXPECT_EQ(integer(GL_DRAW_BUFFER0), GL_COLOR_ATTACHMENT0_EXT);
    EXPECT_EQ(integer(GL_DRAW_BUFFER1), GL_COLOR_ATTACHMENT1_EXT);
    EXPECT_EQ(integer(GL_DRAW_BUFFER2), GL_COLOR_ATTACHMENT2_EXT);
    // The outer framebuffer's 64 by 64 viewport is restored as well.
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 64, 64}));
    outer.unbind();
    glCullFace(GL_BACK);
}

TEST_F(ShadowMap, ANewWindowSizeRemakesTheMapAsWideAsTheWindow) {
    Light light;
    light.set_shadows(true);
    // With a map already present, a new size remakes it square at the given width; the height is
    // only recorded.
    light.set_shadow_viewport(1280, 720);
    EXPECT_EQ(light.shadow_size, 1280);
    EXPECT_EQ(light.shadow_viewport_width, 1280);
    EXPECT_EQ(light.shadow_viewport_height, 720);
    glBindTexture(GL_TEXTURE_CUBE_MAP, light.shadow_cube);
    for (int face = 0; face < LIGHT_SHADOW_FACES; ++face) {
        EXPECT_EQ(cube_face_level(face, GL_TEXTURE_WIDTH), 1280) << "face " << face;
        EXPECT_EQ(cube_face_level(face, GL_TEXTURE_HEIGHT), 1280) << "face " << face;
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);

    // The same size again changes nothing; a face pass draws into the new map.
    const unsigned cube = light.shadow_cube;
    // The same size again keeps the same cube map, still a live texture.
    light.set_shadow_viewport(1280, 720);
    EXPECT_EQ(light.shadow_cube, cube);
    EXPECT_TRUE(glIsTexture(cube));
    light.begin_shadow_face(2);
    // The remade map attaches completely and a face pass uses its full 1280 by 1280 size.
    EXPECT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
    EXPECT_EQ(GLuint(depth_attachment(GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT)), cube);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 1280, 1280}));
    light.end_shadow_face();
    glCullFace(GL_BACK);
}

}  // namespace
