// One pass over the node tree: each visible node's objects drawn with the program of the pass,
// their material, their texture and their draw buffers.
#include <GL/glew.h>

#include "util/error/error.h"
#include "util/objects3d/checked_record.h"
#include "util/objects3d/draw_modes.h"
#include "util/objects3d/objects3d.h"
#include "util/shaderprogram/shaderprogram.h"
#include "util/texture/texture.h"

namespace {

// The four material colours, each with the offset added.
void set_material(const Material& material, bool masking) {
    const Color zero{0.0f, 0.0f, 0.0f, 0.0f};
    const std::pair<GLenum, Color> colours[] = {{GL_AMBIENT, material.ambient},
                                                {GL_DIFFUSE, material.diffuse},
                                                {GL_SPECULAR, material.specular},
                                                {GL_EMISSION, material.emission}};
    const Color& offset = material.color_offset;
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.shininess);
    for (const auto& [name, c] : colours) {
        const Color value =
            masking ? zero : Color{c.r + offset.r, c.g + offset.g, c.b + offset.b, c.a + offset.a};
        const GLfloat rgba[4] = {value.r, value.g, value.b, value.a};
        glMaterialfv(GL_FRONT_AND_BACK, name, rgba);
    }
}

const void* buffer_offset(int bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); }

}  // namespace

void Objects3D::draw_node(const Node& node, int mode, int light_index) {
    draw_node(node, mode, light_index, 0);
}

void Objects3D::draw_node(const Node& node, int mode, int light_index, size_t depth) {
    // A tree is never deeper than its node count; deeper means a loop of children.
    if (depth > nodes.size()) report_fatal_error("Node " << node.this_index << " is its own descendant");
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(node.matrix.data());
    for (int child : node.children)
        draw_node(checked_record(nodes, child, "Node"), mode, light_index, depth + 1);

    glFrontFace(GL_CCW);
    if (node.visible) {
        for (int object_index : node.objects) {
            if (mode < 0 || mode >= OBJ_DRAW_MODE_COUNT) report_fatal_error("Unsupported draw mode " << mode);
            const GeomObject& object = checked_record(geom_objects, object_index, "Object");
            const Material& material = checked_record(materials, object.material_index, "Material");
            bind_program(mode, object, light_index);
            // Seen through, so neither hiding what lies behind nor shadowing it.
            const bool transparent = is_transparent(material);
            if (mode == OBJ_DRAW_SHADOW_DEPTH && transparent) continue;
            glDepthMask(transparent ? GL_FALSE : GL_TRUE);
            draw_object(object_index, mode);
            glDepthMask(GL_TRUE);
        }
    }
    glPopMatrix();
}

void Objects3D::bind_program(int mode, const GeomObject& object, int light_index) {
    const Objects3D& scene = *master;
    const ShaderProgram* program = scene.shaders[size_t(draw_mode_shader(mode, object.textured))];
    if (program == nullptr) {
        ShaderProgram::unbind();
        return;
    }
    program->bind();
    if (mode == OBJ_DRAW_NORMAL) program->set_int("num_lights", int(scene.lights.size()));
    if (mode != OBJ_DRAW_SHADOW_LIGHTING) return;

    // The shadow map on unit 0, the diffuse texture on unit 1.
    program->set_int("shadow", 0);
    if (object.textured) program->set_int("texture", 1);
    if (scene.cur_cam < 0) report_fatal_error("Failed assert master->cur_cam >= 0");
    // The vertex goes from eye space back to the world, then to the light.
    program->set_matrix4("camera_view_matrix_inv", false, current_camera().get_matrix().inverse().data());
    const Light& light = checked_record(scene.lights, light_index, "Light");
    program->set_matrix4("light_view_matrix", false, light.get_position_matrix().data());
    program->set_matrix4("light_projection_matrix", false, light.get_shadow_projection().data());
}

void Objects3D::draw_object(int object_index, int mode) {
    GeomObject& object = checked_record(geom_objects, object_index, "Object");
    if (!object.enabled) return;
    const Material& material = checked_record(materials, object.material_index, "Material");
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(object.object_matrix.data());

    if (object.vertex_buffer == 0 || object.index_buffer == 0) {
        if (!object.create_buffers()) report_fatal_error("Failed to create VBOs!");
    }
    if (!object.update_buffers()) report_fatal_error("Failed to update VBOs!");

    // The texture of the pass: the diffuse one, or in the glow pass the glow texture. An object
    // without a glow texture is drawn black and clear there, hiding the glow behind it.
    const Texture* texture = nullptr;
    if (mode != OBJ_DRAW_GLOW) {
        if (object.textured) {
            if (material.diffuse_texture == nullptr)
                report_fatal_error("Object " << object.name << " is textured but material " << material.name
                                             << " has no diffuse texture");
            texture = material.diffuse_texture;
        }
    } else {
        texture = material.glow_texture;
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_COLOR_MATERIAL);
    set_material(material, mode == OBJ_DRAW_GLOW && texture == nullptr);

    // The shadow map holds unit 0 in the lighting pass.
    const int unit = glIsEnabled(GL_TEXTURE_CUBE_MAP) ? 1 : 0;
    if (texture != nullptr) {
        glEnable(GL_TEXTURE_2D);
        texture->bind(unit);
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    if (object.mesh_id < 0) report_fatal_error("Failed assert object->mesh_id >= 0");
    if (object.mesh_ptr == nullptr) report_fatal_error("object->mesh_ptr is NULL");
    const Mesh& mesh = *object.mesh_ptr;

    glBindBuffer(GL_ARRAY_BUFFER, object.vertex_buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, object.index_buffer);
    if (object.positions_bytes > 0) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(mesh.vertices_stride, GL_FLOAT, 0, buffer_offset(0));
    }
    if (object.normals_bytes > 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, buffer_offset(object.positions_bytes));
    }
    if (object.texcoords_bytes > 0) {
        glClientActiveTexture(GL_TEXTURE0);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(mesh.texcoords_stride, GL_FLOAT, 0,
                          buffer_offset(object.positions_bytes + object.normals_bytes));
    }

    // The element buffer already begins at the first corner drawn.
    const int corners = int(object.corner_indices.size());
    const int skipped = object.skipped_indices_start + object.skipped_indices_end;
    if (skipped < corners) glDrawElements(GL_TRIANGLES, corners - skipped, GL_UNSIGNED_INT, buffer_offset(0));

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (texture != nullptr) Texture::unbind(unit);
    glPopMatrix();
}
