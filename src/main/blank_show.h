#pragma once
// Stands in for the show until the sequencer exists: every frame is cleared and swapped.
#include <GL/glew.h>

#include "main/event_loop.h"

class BlankShow : public EventLoopClient {
public:
    void reshape(int width, int height) override { glViewport(0, 0, width, height); }
    void render_frame() override {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapBuffers();
    }
};
