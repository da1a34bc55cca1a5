#version 110
// Lighting pass of one shadowing light (GL_LIGHT0). Besides the eye-space values for the
// lighting, the vertex is taken to world space (inverse camera matrix) and then to the light
// (translation by minus its position), the direction in which its depth cube map is read.
uniform mat4 camera_view_matrix_inv;
uniform mat4 light_view_matrix;
varying vec3 eye_position;
varying vec3 eye_normal;
varying vec3 light_to_vertex;

void main() {
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eye_position = eye.xyz;
    eye_normal = gl_NormalMatrix * gl_Normal;
    light_to_vertex = vec3(light_view_matrix * (camera_view_matrix_inv * eye));
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_Position = ftransform();
}
