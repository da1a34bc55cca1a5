#version 110
// Flat black, keeping the current alpha so it can fade or mask.
void main() {
    gl_FragColor = vec4(0.0, 0.0, 0.0, gl_Color.a);
}
