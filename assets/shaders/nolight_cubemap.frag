#version 110
// Unlit cube-map look-up (unit 0) along the reflection vector, tinted by the current colour.
uniform samplerCube cubemap;
varying vec3 reflect_dir;

void main() {
    gl_FragColor = textureCube(cubemap, reflect_dir) * gl_Color;
}
