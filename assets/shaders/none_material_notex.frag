#version 110
// Glow of an untextured object: its emission colour, unlit, with the diffuse alpha. An object
// whose material colours are all zero masks the glow behind it with transparent black.
void main() {
    gl_FragColor = vec4(gl_FrontMaterial.emission.rgb, gl_FrontMaterial.diffuse.a);
}
