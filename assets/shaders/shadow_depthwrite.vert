#version 110
// Depth pass into a cube face: only the depth of the transformed vertex matters.
void main() {
    gl_Position = ftransform();
}
