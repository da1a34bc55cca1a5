#version 110
// Lighting pass of deferred lighting: reads albedo (unit 0), normal (unit 1) and eye-space
// position (unit 2) written by the geometry pass and lights them with num_lights lights
// (ambient + diffuse + white specular of fixed shininess).
uniform int num_lights;
uniform sampler2D albedo_map;
uniform sampler2D normal_map;
uniform sampler2D position_map;
uniform float shininess;

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec4 position = texture2D(position_map, uv);
    if (position.a == 0.0) discard;  // no geometry here
    vec4 albedo = texture2D(albedo_map, uv);
    vec3 n = normalize(texture2D(normal_map, uv).xyz * 2.0 - 1.0);
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < gl_MaxLights; ++i) {
        if (i >= num_lights) break;
        vec4 p = gl_LightSource[i].position;
        vec3 to_light = normalize(p.w == 0.0 ? p.xyz : p.xyz / p.w - position.xyz);
        float n_dot_l = max(dot(n, to_light), 0.0);
        diffuse += gl_LightSource[i].ambient.rgb + n_dot_l * gl_LightSource[i].diffuse.rgb;
        vec3 half_vector = normalize(to_light - normalize(position.xyz));
        if (n_dot_l > 0.0)
            specular += pow(max(dot(n, half_vector), 0.0), max(shininess, 1.0)) * gl_LightSource[i].specular.rgb;
    }
    gl_FragColor = vec4(albedo.rgb * diffuse + specular, albedo.a) * gl_Color;
}
