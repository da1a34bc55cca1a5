#version 110
// A screen quad of a texture: fixed-function transform, the current colour and the first
// texture coordinate as given.
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
