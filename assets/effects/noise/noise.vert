#version 110
// The noise quad; the noise itself is laid out by window pixel in the fragment program.
void main() {
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
