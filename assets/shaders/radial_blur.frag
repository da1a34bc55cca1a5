#version 120
// Radial (zoom) blur of the texture on unit 0 towards `center`: samples along the line to the
// centre, covering `strength` of the distance.
uniform sampler2D texture;
uniform vec2 center = vec2(0.5, 0.5);
uniform float strength = 0.2;

const int SAMPLES = 16;

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec2 toward_center = (center - uv) * strength / float(SAMPLES);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i)
        sum += texture2D(texture, uv + toward_center * float(i));
    gl_FragColor = sum / float(SAMPLES) * gl_Color;
}
