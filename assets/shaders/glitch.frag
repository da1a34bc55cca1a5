#version 120
// Digital glitch: horizontal bands of the texture on unit 0 jump sideways and split their
// colour channels, changing with `time`; `amount` 0 leaves the image untouched.
uniform sampler2D texture;
uniform float time;
uniform float amount = 0.5;
uniform float bands = 24.0;

// Cheap hash of a float to [0, 1).
float hash(float x) {
    return fract(sin(x * 12.9898) * 43758.5453);
}

void main() {
    vec2 uv = gl_TexCoord[0].st;
    float band = floor(uv.y * bands);
    float seed = band + floor(time * 15.0) * 7.0;
    // Only some bands glitch in a given moment.
    float active = step(1.0 - amount * 0.5, hash(seed));
    float shift = (hash(seed + 1.0) - 0.5) * 0.2 * amount * active;
    float split = 0.01 * amount * active;
    vec4 base = texture2D(texture, vec2(uv.x + shift, uv.y));
    float r = texture2D(texture, vec2(uv.x + shift + split, uv.y)).r;
    float b = texture2D(texture, vec2(uv.x + shift - split, uv.y)).b;
    gl_FragColor = vec4(r, base.g, b, base.a) * gl_Color;
}
