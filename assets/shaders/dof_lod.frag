#version 120
// Depth of field through the mipmaps: the colour on unit 0 is sampled at a coarser level the
// further the depth on unit 1 lies from the focal depth.
uniform sampler2D texture;
uniform sampler2D depth;
uniform float focus = 0.5;
uniform float focus_range = 0.1;
uniform float max_bias = 4.0;

void main() {
    vec2 uv = gl_TexCoord[0].st;
    float blur = clamp((abs(texture2D(depth, uv).r - focus) - focus_range) / focus_range, 0.0, 1.0);
    gl_FragColor = texture2D(texture, uv, blur * max_bias) * gl_Color;
}
