#version 120
// Grey television static: every pixel an independent grey, rows a little brighter or darker than
// their neighbours, and a soft bright band rolling through. The whole picture is a function of
// `time` alone, which is a large whole number (the effect's random pick), so equal times give equal
// pictures and any other time an unrelated one.
uniform float time;

// Hash of three values to [0, 1), without sin() so that it is the same on every driver.
float hash(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yzx + 33.33);
    return fract((p.x + p.y) * p.z);
}

void main() {
    // Take the float apart into its exponent and two pieces of its mantissa, each small enough to
    // be exact in the arithmetic below whatever the size of the whole.
    float exponent = floor(log2(max(time, 1.0)));
    float mantissa = time / exp2(exponent) - 1.0;
    float high = floor(mantissa * 4096.0);
    float low = fract(mantissa * 4096.0) * 2048.0;
    vec3 seed = vec3(hash(vec3(high, low, exponent)), hash(vec3(low, exponent, high)),
                     hash(vec3(exponent, high, low))) * 1024.0;

    vec2 pixel = floor(gl_FragCoord.xy);
    float grain = hash(vec3(pixel, 0.0) + seed);
    // A second grain a pixel wide and two tall softens the look towards analogue snow.
    float coarse = hash(vec3(pixel.x, floor(pixel.y * 0.5), 7.0) + seed.zxy);
    float row = hash(vec3(0.0, pixel.y, 3.0) + seed.yzx);
    float band_position = seed.x / 1024.0;
    float band = exp(-pow((gl_TexCoord[0].t - band_position) * 9.0, 2.0));

    float grey = 0.62 * grain + 0.38 * coarse;
    grey = (grey - 0.5) * 1.35 + 0.47 + (row - 0.5) * 0.14 + band * 0.12;
    gl_FragColor = vec4(vec3(clamp(grey, 0.0, 1.0)), 1.0) * gl_Color;
}
