#version 110
// The feedback quad: the first texture coordinate addresses the previous state, whose texels
// match the target's pixels one to one.
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
