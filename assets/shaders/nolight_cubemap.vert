#version 120
// Reflection vector in eye space, turned into world space by the inverse camera rotation
// when the caller sets one (identity otherwise).
uniform mat4 camera_view_matrix_inv;
varying vec3 reflect_dir;

void main() {
    vec3 position = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 n = normalize(gl_NormalMatrix * gl_Normal);
    vec3 r = reflect(normalize(position), n);
    // A matrix left unset is all zeros: fall back to the eye-space vector.
    vec3 world = mat3(camera_view_matrix_inv) * r;
    reflect_dir = dot(world, world) > 0.0 ? world : r;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
