#version 110
// Ambient pass of a textured object: the ambient colour modulated by the texture on unit 0.
uniform sampler2D texture;

void main() {
    vec4 ambient = vec4(clamp(gl_FrontLightModelProduct.sceneColor.rgb, 0.0, 1.0), gl_FrontMaterial.diffuse.a);
    gl_FragColor = ambient * texture2D(texture, gl_TexCoord[0].st);
}
