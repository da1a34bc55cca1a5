#version 110
// Unlit texture on unit 0 tinted by the current colour (as the fixed-function GL_MODULATE).
uniform sampler2D texture;

void main() {
    gl_FragColor = texture2D(texture, gl_TexCoord[0].st) * gl_Color;
}
