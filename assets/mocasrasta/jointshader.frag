#version 110
// An effect's state drawn as glowing smoke or flame, to be added onto the picture. The quads are
// narrow (a few pixels for the whole 512-texel state), so each pixel averages a band of the state
// across instead of picking single texels: the column reads as soft smoke, not as streaks. A warm
// state (the flame) glows, its dense parts lifted more than its thin ones; grey smoke adds about
// half its brightness, so that the column stays a veil rather than a white rod. The quad fades
// out towards its sides and its top, so it has no edge of its own. Black adds nothing. The state
// is sampled on unit 0, where Texture::draw binds it.
uniform sampler2D tex;

const int TAPS = 9;
const float BAND = 0.16;  // of the state's width, centred on the pixel

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec3 state = vec3(0.0);
    for (int i = 0; i < TAPS; ++i) {
        float dx = (float(i) / float(TAPS - 1) - 0.5) * BAND;
        state += texture2D(tex, vec2(uv.x + dx, uv.y)).rgb;
    }
    state /= float(TAPS);

    // Narrower towards the top: the whole width at the foot, two thirds of it at the top.
    float half_width = mix(0.5, 0.33, uv.y);
    float across = 1.0 - smoothstep(0.35 * half_width, half_width, abs(uv.x - 0.5));
    float along = 1.0 - smoothstep(0.75, 1.0, uv.y);

    float density = max(max(state.r, state.g), state.b);
    float warmth = clamp((state.r - state.b) * 2.0, 0.0, 1.0);
    vec3 glow = state * mix(0.55, 1.0 + 0.6 * density, warmth);
    gl_FragColor = vec4(glow * across * along * gl_Color.rgb, 1.0);
}
