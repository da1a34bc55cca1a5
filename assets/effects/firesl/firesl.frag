#version 120
// Fire: heat rises from a flickering bed of fuel along the bottom edge, wavers sideways, and
// cools as it climbs, unevenly, so that it breaks into tongues. Heat is kept as its colour on a
// palette from black through dark red, orange and yellow to white, whose channel sum gives the
// heat back. Sparks from the spark texture flare up inside the flames.
uniform sampler2D texPrevious;
uniform sampler2D texImage;
uniform sampler2D texSpark;
uniform float time;
uniform float image_factor;
uniform float image_shinethrough;
uniform float spark_pct;

const float TEXEL = 1.0 / 512.0;
const float RISE = 2.0 * TEXEL;  // how far the heat climbs in a step

vec3 palette(float heat) {
    float h = heat * 3.0;
    return clamp(vec3(h, h - 1.0, h - 2.0), 0.0, 1.0);
}

float heat_at(vec2 uv) {
    vec3 c = texture2D(texPrevious, uv).rgb;
    return (c.r + c.g + c.b) / 3.0;
}

// Wisp noise of the spark texture (its red), scrolled upwards as fast as the flames rise.
float wisps(vec2 uv, float scale, float speed) {
    return texture2D(texSpark, uv * scale + vec2(0.0, -time * speed)).r;
}

void main() {
    vec2 uv = gl_TexCoord[0].st;

    // Sideways flicker: the heat below is read from a little left or right. Two taps half a texel
    // apart let the filtering average four texels each: heat spreads as it climbs.
    float sway = (wisps(uv + vec2(0.37, 0.0), 1.3, 0.21) - 0.2) * 6.0 * TEXEL;
    vec2 below = uv + vec2(sway, -RISE);
    float heat = 0.5 * (heat_at(below + vec2(-0.5 * TEXEL, 0.0)) + heat_at(below + vec2(0.5 * TEXEL, -TEXEL)));

    // Cooling follows a map that climbs with the flames: its ridges cut the flames into tongues.
    float cooling = 0.0015 + 0.03 * smoothstep(0.15, 0.55, wisps(uv, 1.2, 0.2));
    heat = heat * 0.991 - cooling;

    // The bed of fuel along the bottom: patches that drift slowly, flickering from step to step,
    // weaker towards the sides.
    if (uv.y < 6.0 * TEXEL) {
        float slow = texture2D(texSpark, vec2(uv.x * 1.1 + time * 0.05, 0.31)).r;
        float fast = texture2D(texSpark, vec2(uv.x * 2.3 + fract(time * 3.71), fract(time * 1.93))).r;
        float fuel = clamp(0.25 + 1.6 * (0.6 * slow + 0.4 * fast), 0.0, 1.0);
        fuel *= smoothstep(0.0, 0.08, uv.x) * smoothstep(1.0, 0.92, uv.x);
        float bed = 1.0 - smoothstep(2.0 * TEXEL, 6.0 * TEXEL, uv.y);
        heat = max(heat, bed * fuel);
    }

    // Sparks: the texture's hot dots (its blue), at a new place every step, flare up yellow at
    // the fading edges of the flames; spark_pct sets how many.
    float dot_heat = texture2D(texSpark, uv * 1.1 + vec2(fract(time * 7.13), fract(time * 5.37))).b;
    float spark = smoothstep(1.0 - spark_pct * 1.5, 1.0 - spark_pct, dot_heat);
    heat = max(heat, 0.72 * spark * smoothstep(0.04, 0.12, heat) * (1.0 - smoothstep(0.3, 0.5, heat)));

    vec3 colour = palette(clamp(heat, 0.0, 1.0));
    // An image feeds the fire with its brightness and may show through it.
    if (image_factor != 0.0 || image_shinethrough != 0.0) {
        vec4 picture = texture2D(texImage, uv);
        heat += image_factor * 0.05 * dot(picture.rgb, vec3(0.3, 0.59, 0.11));
        colour = mix(palette(clamp(heat, 0.0, 1.0)), picture.rgb, image_shinethrough * picture.a);
    }
    gl_FragColor = vec4(colour, 1.0);
}
