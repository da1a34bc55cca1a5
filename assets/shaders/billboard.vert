#version 110
// Camera-facing sprites: each vertex is the sprite's centre, and its texture coordinate (0..1)
// says which corner it becomes, offset in eye space so the quad always faces the viewer.
uniform float size;

void main() {
    vec4 center = gl_ModelViewMatrix * gl_Vertex;
    vec2 corner = gl_MultiTexCoord0.st - 0.5;
    gl_Position = gl_ProjectionMatrix * (center + vec4(corner * size, 0.0, 0.0));
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
