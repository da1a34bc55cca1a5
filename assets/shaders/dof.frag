#version 120
// Depth of field: the colour on unit 0 blurred by how far the depth on unit 1 lies from the
// focal depth; inside `focus_range` the image stays sharp.
uniform sampler2D texture;
uniform sampler2D depth;
uniform float focus = 0.5;
uniform float focus_range = 0.1;
uniform vec2 texel_size = vec2(1.0 / 512.0);
uniform float max_radius = 4.0;

void main() {
    vec2 uv = gl_TexCoord[0].st;
    float blur = clamp((abs(texture2D(depth, uv).r - focus) - focus_range) / focus_range, 0.0, 1.0);
    vec2 spread = texel_size * max_radius * blur;
    // Eight taps on a ring plus the centre.
    vec4 sum = texture2D(texture, uv);
    for (int i = 0; i < 8; ++i) {
        float angle = float(i) * 0.785398;  // 2 pi / 8
        sum += texture2D(texture, uv + vec2(cos(angle), sin(angle)) * spread);
    }
    gl_FragColor = sum / 9.0 * gl_Color;
}
