#version 110
// Lighting by light 0 with a planar shadow map: the vertex is taken to world space (inverse
// camera matrix), then through the light's view and projection into shadow-map coordinates.
uniform mat4 camera_view_matrix_inv;
uniform mat4 light_view_matrix;
uniform mat4 light_projection_matrix;
varying vec3 eye_position;
varying vec3 eye_normal;
varying vec4 shadow_coord;

void main() {
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eye_position = eye.xyz;
    eye_normal = gl_NormalMatrix * gl_Normal;
    vec4 light_clip = light_projection_matrix * (light_view_matrix * (camera_view_matrix_inv * eye));
    // Clip space -1..1 to texture space 0..1, still projective.
    shadow_coord = vec4(0.5 * (light_clip.xyz + light_clip.w), light_clip.w);
    gl_Position = ftransform();
}
