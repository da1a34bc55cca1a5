#version 110
// Twister: every vertex turns about the y axis by an angle growing with its height and moving
// with time; the normal turns with it. Feeds the lighting of multi_specular_bump.frag.
uniform float time;
uniform float twist;  // radians per unit of height
varying vec3 eye_position;
varying vec3 eye_normal;

void main() {
    float angle = gl_Vertex.y * twist + time;
    float c = cos(angle);
    float s = sin(angle);
    // Rotation about y, columns given: x axis, y axis, z axis.
    mat3 rotation = mat3(c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c);
    vec4 vertex = vec4(rotation * gl_Vertex.xyz, gl_Vertex.w);
    eye_position = vec3(gl_ModelViewMatrix * vertex);
    eye_normal = gl_NormalMatrix * (rotation * gl_Normal);
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = gl_ModelViewProjectionMatrix * vertex;
}
