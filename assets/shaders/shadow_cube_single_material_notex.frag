#version 120
#extension GL_EXT_gpu_shader4 : require
// The contribution of one light, without its ambient part, where its shadow cube map says the
// fragment is lit; added on top of the ambient pass.
uniform samplerCubeShadow shadow;
uniform mat4 light_projection_matrix;
varying vec3 eye_position;
varying vec3 eye_normal;
varying vec3 light_to_vertex;

// One fixed-function light at an eye-space point with normal n (unit length), as the GL
// computes it with a non-local viewer: ambient + attenuation * spot * (diffuse + specular).
vec4 light_contribution(int i, vec3 position, vec3 n, bool with_ambient) {
    vec3 to_light;
    float attenuation = 1.0;
    if (gl_LightSource[i].position.w == 0.0) {
        to_light = normalize(gl_LightSource[i].position.xyz);
    } else {
        vec3 offset = gl_LightSource[i].position.xyz / gl_LightSource[i].position.w - position;
        float d = length(offset);
        to_light = offset / d;
        attenuation = 1.0 / (gl_LightSource[i].constantAttenuation +
                             gl_LightSource[i].linearAttenuation * d +
                             gl_LightSource[i].quadraticAttenuation * d * d);
        // A cutoff of 180 degrees means no spot cone.
        if (gl_LightSource[i].spotCutoff != 180.0) {
            float spot_cos = dot(-to_light, normalize(gl_LightSource[i].spotDirection));
            attenuation *= spot_cos < gl_LightSource[i].spotCosCutoff
                               ? 0.0 : pow(max(spot_cos, 0.0), gl_LightSource[i].spotExponent);
        }
    }
    vec4 color = with_ambient ? gl_LightSource[i].ambient * gl_FrontMaterial.ambient : vec4(0.0);
    float n_dot_l = dot(n, to_light);
    if (n_dot_l > 0.0) {
        color += n_dot_l * gl_LightSource[i].diffuse * gl_FrontMaterial.diffuse;
        // Non-local viewer: the eye direction is +z in eye space.
        vec3 half_vector = normalize(to_light + vec3(0.0, 0.0, 1.0));
        float n_dot_h = max(dot(n, half_vector), 0.0);
        if (n_dot_h > 0.0)
            color += pow(n_dot_h, gl_FrontMaterial.shininess) * gl_LightSource[i].specular *
                     gl_FrontMaterial.specular;
    }
    return attenuation * color;
}

// 1 where the fragment is lit, 0 where the cube map (unit 0, depth comparison on) holds a nearer
// surface. The cube face is the major axis of the direction; along it the face projection sees
// the point at eye depth -major, so the stored window depth is that of (0, 0, -major).
float shadow_factor(vec3 direction) {
    vec3 a = abs(direction);
    float major = max(a.x, max(a.y, a.z));
    vec4 clip = light_projection_matrix * vec4(0.0, 0.0, -major, 1.0);
    float depth = clip.z / clip.w * 0.5 + 0.5;
    // A small bias keeps lit surfaces from shadowing themselves.
    return shadowCube(shadow, vec4(direction, depth - 0.0005)).r;
}

void main() {
    vec4 color = light_contribution(0, eye_position, normalize(eye_normal), false);
    color *= shadow_factor(light_to_vertex);
    gl_FragColor = vec4(clamp(color.rgb, 0.0, 1.0), gl_FrontMaterial.diffuse.a);
}
