#version 120
// 3x3 Gaussian blur (weights 1-2-1 in each direction) of the texture on unit 0, spread over
// `radius` texels; the defaults fit the 512x512 glow target.
uniform sampler2D texture;
uniform vec2 texel_size = vec2(1.0 / 512.0);
uniform float radius = 2.0;

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec2 spread = texel_size * radius;
    vec4 sum = vec4(0.0);
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            // Separable binomial weights: (2 - |x|) * (2 - |y|), total 16.
            float weight = float((2 - abs(x)) * (2 - abs(y)));
            sum += weight * texture2D(texture, uv + vec2(float(x), float(y)) * spread);
        }
    }
    gl_FragColor = sum / 16.0 * gl_Color;
}
