#pragma once
// Depth renderbuffers that several FBOs take turns with. Meant for targets that are drawn one at a
// time, each cleared when bound, whose depth nobody reads once the drawing is done (the ball
// screens' twelve window-sized targets): one renderbuffer per size serves them all instead of one
// each. Must outlive the FBOs it serves.
#include <GL/glew.h>

#include <vector>

class SharedDepthBuffers {
public:
    SharedDepthBuffers() = default;
    ~SharedDepthBuffers();
    SharedDepthBuffers(const SharedDepthBuffers&) = delete;
    SharedDepthBuffers& operator=(const SharedDepthBuffers&) = delete;

    // The depth renderbuffer of this size, made on first use; each take needs a give_back.
    GLuint take(int width, int height);
    // Deletes the renderbuffer once nobody holds it any more.
    void give_back(GLuint renderbuffer);
    // Renderbuffers alive now.
    size_t count() const { return buffers.size(); }

private:
    struct Buffer {
        int width, height;
        GLuint id;
        int holders;
    };
    std::vector<Buffer> buffers;
};
