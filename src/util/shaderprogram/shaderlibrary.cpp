/*
 * Holds a fixed table of named vertex/fragment file pairs and builds one program from each. The
 * table is a function-local static made on its first call. The constructor builds the programs in
 * table order, so programs[i] belongs to entries[i], and every lookup by name depends on that
 * alignment. Lookup by name scans the table; lookup by files scans the built programs. Several
 * entries share a file, such as simple.vert, yet each entry gets a program of its own.
 */
#include "util/shaderprogram/shaderlibrary.h"

const std::vector<ShaderLibraryEntry>& shader_library_entries() {
    // The order here is both the build order and the index shared with programs; programs must
    // never be reordered or trimmed on its own, or names would return the wrong program.
    static const std::vector<ShaderLibraryEntry> entries = {
        {"billboard", "billboard.vert", "billboard.frag"},
        {"black", "simple.vert", "black.frag"},
        {"blocked", "simple.vert", "blocked.frag"},
        {"blur", "simple.vert", "blur.frag"},
        {"deferred_pass1", "deferred_pass1.vert", "deferred_pass1.frag"},
        {"deferred_pass2", "deferred_pass2.vert", "deferred_pass2.frag"},
        {"dof", "simple.vert", "dof.frag"},
        {"dof_lod", "simple.vert", "dof_lod.frag"},
        {"glitch", "simple.vert", "glitch.frag"},
        {"radial_blur", "simple.vert", "radial_blur.frag"},
        {"multi_diffuse", "multi_diffuse.vert", "multi_diffuse.frag"},
        {"multi_diffuse_2sided", "multi_diffuse.vert", "multi_diffuse_2sided.frag"},
        {"multi_diffuse_bump", "multi_diffuse_bump.vert", "multi_diffuse_bump.frag"},
        {"multi_diffuse_bump_2sided", "multi_diffuse_bump.vert", "multi_diffuse_bump_2sided.frag"},
        {"multi_material_notex", "multi_material_notex.vert", "multi_material_notex.frag"},
        {"multi_material_tex", "multi_material_tex.vert", "multi_material_tex.frag"},
        {"multi_specular_bump", "multi_specular_bump.vert", "multi_specular_bump.frag"},
        {"multi_specular_bump_extratex", "multi_specular_bump_extratex.vert",
         "multi_specular_bump_extratex.frag"},
        {"nolight_cubemap", "nolight_cubemap.vert", "nolight_cubemap.frag"},
        {"nolight_tex", "simple.vert", "nolight_tex.frag"},
        {"shadow_depthwrite", "shadow_depthwrite.vert", "shadow_depthwrite.frag"},
        {"shadow_ambient", "shadow_ambient.vert", "shadow_ambient.frag"},
        {"shadow_ambient_tex", "shadow_ambient_tex.vert", "shadow_ambient_tex.frag"},
        {"shadow_cube_single_material_notex", "shadow_cube_single_material_notex.vert",
         "shadow_cube_single_material_notex.frag"},
        {"shadow_cube_single_material_tex", "shadow_cube_single_material_tex.vert",
         "shadow_cube_single_material_tex.frag"},
        {"shadow_single_material_notex", "shadow_single_material_notex.vert",
         "shadow_single_material_notex.frag"},
        {"single_diffuse", "single_diffuse.vert", "single_diffuse.frag"},
        {"single_diffuse_bump", "single_diffuse_bump.vert", "single_diffuse_bump.frag"},
        {"single_diffuse_notex", "single_diffuse_notex.vert", "single_diffuse_notex.frag"},
        {"single_material_notex", "single_material_notex.vert", "single_material_notex.frag"},
        {"single_material_tex", "single_material_tex.vert", "single_material_tex.frag"},
        {"single_specular_bump", "single_specular_bump.vert", "single_specular_bump.frag"},
        {"none_material_notex", "none_material_notex.vert", "none_material_notex.frag"},
        {"none_material_tex", "none_material_tex.vert", "none_material_tex.frag"},
        {"twister", "twister.vert", "multi_specular_bump.frag"},
    };
    return entries;
}

// Every entry is read and built here; a failed build reaches report_fatal_error inside the
// ShaderProgram constructor.
ShaderLibrary::ShaderLibrary() {
    for (const ShaderLibraryEntry& entry : shader_library_entries())
        programs.push_back(std::make_unique<ShaderProgram>(entry.vertex_file, entry.fragment_file));
}

ShaderProgram* ShaderLibrary::get(const std::string& name) const {
    const auto& entries = shader_library_entries();
    // Linear scan over the table; with a duplicated name the first entry wins, and an unknown name
    // gives null.
    for (size_t i = 0; i < entries.size(); ++i)
        if (name == entries[i].name) return programs[i].get();
    return nullptr;
}

ShaderProgram* ShaderLibrary::get(const std::string& vertex_file, const std::string& fragment_file) const {
    // Compares the file names each program was built with, exactly as given, so the same file
    // named with a different path does not match; the first program in order with both names
    // matching is returned.
    for (const auto& program : programs)
        if (program->vertex_file == vertex_file && program->fragment_file == fragment_file)
            return program.get();
    return nullptr;
}
