#version 110
// Glow of a textured object: the glow texture on unit 0 plus the emission colour, unlit.
uniform sampler2D texture;

void main() {
    vec4 glow = texture2D(texture, gl_TexCoord[0].st);
    gl_FragColor = vec4(clamp(glow.rgb + gl_FrontMaterial.emission.rgb, 0.0, 1.0),
                        glow.a * gl_FrontMaterial.diffuse.a);
}
