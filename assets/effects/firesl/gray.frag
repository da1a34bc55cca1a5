#version 120
// Grey smears: specks (from the spark texture, or the image's bright parts) are dragged sideways
// in streaks of uneven speed, as wet paint under a brush, and slowly fade. The state is a grey.
uniform sampler2D texPrevious;
uniform sampler2D texImage;
uniform sampler2D texSpark;
uniform float time;
uniform float image_factor;
uniform float image_shinethrough;
uniform float spark_pct;

const float TEXEL = 1.0 / 512.0;

float grey_at(vec2 uv) { return texture2D(texPrevious, uv).r; }

void main() {
    vec2 uv = gl_TexCoord[0].st;

    // Each band of rows has its own drag speed, which wanders slowly.
    float band = texture2D(texSpark, vec2(time * 0.011, uv.y * 0.9)).r;
    float drag = (1.0 + 9.0 * band) * TEXEL;
    vec2 from = uv - vec2(drag, 0.0);
    float grey = 0.5 * grey_at(from) + 0.2 * grey_at(from - vec2(drag, 0.0)) +
                 0.15 * (grey_at(from + vec2(0.0, TEXEL)) + grey_at(from - vec2(0.0, TEXEL)));
    grey = grey * 0.985 - 0.001;

    // New specks appear where the spark texture is hot, at a new place each step.
    float speck = texture2D(texSpark, uv * 0.8 + vec2(fract(time * 6.7), fract(time * 4.9))).b;
    grey = max(grey, spark_pct * 3.5 * smoothstep(0.5, 0.95, speck));

    vec4 picture = texture2D(texImage, uv);
    grey = max(grey, image_factor * dot(picture.rgb, vec3(0.3, 0.59, 0.11)));

    vec3 colour = mix(vec3(clamp(grey, 0.0, 1.0)), picture.rgb, image_shinethrough * picture.a);
    gl_FragColor = vec4(colour, 1.0);
}
