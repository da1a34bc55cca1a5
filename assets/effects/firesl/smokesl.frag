#version 120
// Smoke: grey puffs rise from the bottom edge, drift in slow swirls and thin out as they spread.
// The state is the smoke's density as a grey.
uniform sampler2D texPrevious;
uniform sampler2D texImage;
uniform sampler2D texSpark;
uniform float time;
uniform float image_factor;
uniform float image_shinethrough;
uniform float spark_pct;

const float TEXEL = 1.0 / 512.0;

float density_at(vec2 uv) { return texture2D(texPrevious, uv).r; }

// Two slowly changing, unrelated smooth fields of the spark texture, about -0.2 to 0.6.
vec2 swirl(vec2 uv) {
    vec2 drift = vec2(time * 0.013, -time * 0.031);
    float x = texture2D(texSpark, uv * 0.45 + drift).r;
    float y = texture2D(texSpark, uv.yx * 0.38 - drift.yx + vec2(0.5, 0.27)).r;
    return vec2(x, y) - 0.2;
}

void main() {
    vec2 uv = gl_TexCoord[0].st;

    // Carried upwards and sideways by the swirls, faster low down where the plume is hot.
    vec2 eddy = swirl(uv);
    vec2 velocity = vec2(eddy.x * 8.0, 1.8 + 3.0 * eddy.y + (1.0 - uv.y)) * TEXEL;
    vec2 from = uv - velocity;
    // Three taps, two of them between texels so that the filtering spreads the puffs softly.
    float density = 0.4 * density_at(from) + 0.3 * (density_at(from + vec2(0.7, 0.5) * TEXEL) +
                                                     density_at(from - vec2(0.5, 0.7) * TEXEL));
    // Thinning: a share fades each step, and more of it higher up.
    density = density * (0.996 - 0.012 * uv.y * uv.y) - 0.0008;

    // Puffs along the bottom, slowly changing in strength along the edge.
    if (uv.y < 0.07) {
        float puffs = texture2D(texSpark, vec2(uv.x * 0.6 + time * 0.021, time * 0.047)).r;
        float grain = texture2D(texSpark, uv * 2.1 + vec2(fract(time * 3.3), fract(time * 2.9))).b;
        float source = (1.0 - smoothstep(0.0, 0.07, uv.y)) * (smoothstep(0.08, 0.4, puffs) + spark_pct * grain);
        density = max(density, source * 0.85);
    }

    vec3 colour = vec3(clamp(density, 0.0, 1.0));
    if (image_factor != 0.0 || image_shinethrough != 0.0) {
        vec4 picture = texture2D(texImage, uv);
        density += image_factor * 0.05 * dot(picture.rgb, vec3(0.3, 0.59, 0.11));
        colour = mix(vec3(clamp(density, 0.0, 1.0)), picture.rgb, image_shinethrough * picture.a);
    }
    gl_FragColor = vec4(colour, 1.0);
}
