#version 120
// Pixelates the texture on unit 0: every block shows the texel at its centre.
uniform sampler2D texture;
uniform float blocks = 64.0;  // blocks across the texture

void main() {
    vec2 uv = (floor(gl_TexCoord[0].st * blocks) + 0.5) / blocks;
    gl_FragColor = texture2D(texture, uv) * gl_Color;
}
