#version 110
// Ambient pass: emission plus the material's ambient colour in the scene's ambient light; the
// lights' own terms are added by the lighting passes.
void main() {
    gl_FragColor = vec4(clamp(gl_FrontLightModelProduct.sceneColor.rgb, 0.0, 1.0), gl_FrontMaterial.diffuse.a);
}
