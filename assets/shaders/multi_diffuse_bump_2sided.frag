#version 110
// Two-sided diffuse lighting by num_lights lights (back faces use the flipped normal) with the normal map on unit 1 over the texture on unit 0.
uniform int num_lights;
uniform sampler2D texture;
uniform sampler2D normal_map;
varying vec3 eye_position;
varying vec3 eye_normal;

// Ambient plus Lambert diffuse of light i at an eye-space point, light colours only.
vec3 diffuse_light(int i, vec3 position, vec3 n) {
    vec4 p = gl_LightSource[i].position;
    vec3 to_light = normalize(p.w == 0.0 ? p.xyz : p.xyz / p.w - position);
    return gl_LightSource[i].ambient.rgb + max(dot(n, to_light), 0.0) * gl_LightSource[i].diffuse.rgb;
}

// The normal of the normal map (unit 1) in eye space. The tangent frame comes from the screen-space
// derivatives of position and texture coordinate, so the meshes need no tangent attribute.
vec3 bumped_normal(vec3 position, vec3 normal, vec2 uv, sampler2D normal_map) {
    vec3 dp_dx = dFdx(position);
    vec3 dp_dy = dFdy(position);
    vec2 duv_dx = dFdx(uv);
    vec2 duv_dy = dFdy(uv);
    vec3 dp_dy_perp = cross(dp_dy, normal);
    vec3 dp_dx_perp = cross(normal, dp_dx);
    vec3 tangent = dp_dy_perp * duv_dx.x + dp_dx_perp * duv_dy.x;
    vec3 bitangent = dp_dy_perp * duv_dx.y + dp_dx_perp * duv_dy.y;
    // Scale-invariant frame: both axes normalised by the larger of the two lengths.
    float scale = inversesqrt(max(max(dot(tangent, tangent), dot(bitangent, bitangent)), 1e-12));
    vec3 m = texture2D(normal_map, uv).xyz * 2.0 - 1.0;
    return normalize(m.x * tangent * scale + m.y * bitangent * scale + m.z * normal);
}

void main() {
    vec2 uv = gl_TexCoord[0].st;
    vec3 n = bumped_normal(eye_position, normalize(gl_FrontFacing ? eye_normal : -eye_normal), uv, normal_map);
    vec3 light = vec3(0.0);
    for (int i = 0; i < gl_MaxLights; ++i) {
        if (i >= num_lights) break;
        light += diffuse_light(i, eye_position, n);
    }
    gl_FragColor = vec4(light, 1.0) * gl_Color * texture2D(texture, uv);
}
