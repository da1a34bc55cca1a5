#version 110
// Lighting pass: one full-screen quad, the texture coordinate addresses the three targets.
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
