#version 110
// The face has no colour buffer; the depth test writes the depth.
void main() {
    gl_FragColor = vec4(1.0);
}
