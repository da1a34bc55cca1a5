#version 110
// Geometry pass of deferred lighting. Target 0: albedo (texture on unit 0 x material diffuse x
// colour); target 1: eye-space normal mapped to 0..1; target 2: eye-space position (a float
// target keeps it exact), alpha 1 where geometry was drawn.
uniform sampler2D texture;
varying vec3 eye_position;
varying vec3 eye_normal;

void main() {
    vec4 albedo = texture2D(texture, gl_TexCoord[0].st) * gl_FrontMaterial.diffuse * gl_Color;
    gl_FragData[0] = albedo;
    gl_FragData[1] = vec4(normalize(eye_normal) * 0.5 + 0.5, 1.0);
    gl_FragData[2] = vec4(eye_position, 1.0);
}
