#version 120
// Milk: a creamy white pour runs down from the top edge and folds into marbled swirls as it sinks
// and spreads; thin layers show a cool blue-grey, thick ones cream. The red channel is the amount
// of milk itself, so the next step reads it back from the colour.
uniform sampler2D texPrevious;
uniform sampler2D texImage;
uniform sampler2D texSpark;
uniform float time;
uniform float image_factor;
uniform float image_shinethrough;
uniform float spark_pct;

const float TEXEL = 1.0 / 512.0;

float milk_at(vec2 uv) { return texture2D(texPrevious, uv).r; }

// A slowly turning field from the spark texture's wisps.
vec2 eddies(vec2 uv) {
    vec2 drift = vec2(-time * 0.017, time * 0.023);
    return vec2(texture2D(texSpark, uv * 0.55 + drift).r,
                texture2D(texSpark, uv.yx * 0.5 - drift + vec2(0.41, 0.13)).r) - 0.2;
}

void main() {
    vec2 uv = gl_TexCoord[0].st;

    // The pour sinks and is pushed about by the eddies.
    // The eddies calm down near the sides, so that nothing is drawn in from beyond them.
    float calm = smoothstep(0.0, 0.06, uv.x) * smoothstep(1.0, 0.94, uv.x);
    vec2 velocity = vec2(eddies(uv).x * 9.0 * calm, -1.2 + 6.0 * eddies(uv + 0.5).y) * TEXEL;
    vec2 from = uv - velocity;
    float here = milk_at(from);
    float around = 0.25 * (milk_at(from + vec2(2.0 * TEXEL, 0.0)) + milk_at(from - vec2(2.0 * TEXEL, 0.0)) +
                           milk_at(from + vec2(0.0, 2.0 * TEXEL)) + milk_at(from - vec2(0.0, 2.0 * TEXEL)));
    // Sharpen against the surroundings a little: folds stay crisp, as milk stirred into coffee.
    float milk = here + 0.06 * (here - around);
    milk = milk * 0.997 - 0.0008;

    // The pour: a wavering stream at the top, with drops where the spark texture is hot.
    float stream = texture2D(texSpark, vec2(uv.x * 0.7 + time * 0.013, time * 0.039)).r;
    float top = smoothstep(1.0 - 6.0 * TEXEL, 1.0, uv.y);
    float drops = smoothstep(0.6, 0.95, texture2D(texSpark, uv * 1.3 + vec2(fract(time * 4.1), fract(time * 3.3))).b);
    milk = max(milk, top * clamp(0.2 + 1.4 * stream, 0.0, 1.0));
    milk += spark_pct * 0.5 * drops * step(0.2, milk);

    vec4 picture = texture2D(texImage, uv);
    milk += image_factor * 0.05 * dot(picture.rgb, vec3(0.3, 0.59, 0.11));
    milk = clamp(milk, 0.0, 1.0);

    // Thin milk a little blue, thick milk cream.
    vec3 colour = vec3(milk, pow(milk, 0.95) * 0.98, pow(milk, 0.8) * 0.93);
    colour = mix(colour, picture.rgb, image_shinethrough * picture.a);
    gl_FragColor = vec4(colour, 1.0);
}
