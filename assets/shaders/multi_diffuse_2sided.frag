#version 110
// Two-sided diffuse lighting by num_lights lights (back faces lit through their flipped normal),
// modulating the texture on unit 0 and the current colour.
uniform int num_lights;
uniform sampler2D texture;
varying vec3 eye_position;
varying vec3 eye_normal;

// Ambient plus Lambert diffuse of light i at an eye-space point, light colours only.
vec3 diffuse_light(int i, vec3 position, vec3 n) {
    vec4 p = gl_LightSource[i].position;
    vec3 to_light = normalize(p.w == 0.0 ? p.xyz : p.xyz / p.w - position);
    return gl_LightSource[i].ambient.rgb + max(dot(n, to_light), 0.0) * gl_LightSource[i].diffuse.rgb;
}

void main() {
    vec3 n = normalize(gl_FrontFacing ? eye_normal : -eye_normal);
    vec3 light = vec3(0.0);
    for (int i = 0; i < gl_MaxLights; ++i) {
        if (i >= num_lights) break;
        light += diffuse_light(i, eye_position, n);
    }
    gl_FragColor = vec4(light, 1.0) * gl_Color * texture2D(texture, gl_TexCoord[0].st);
}
