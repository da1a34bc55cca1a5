/*
 * Hands the camera's resolved projection to the fixed-function GL: viewport and perspective on the
 * projection stack, then the view matrix as modelview.
 */
#include <GL/glew.h>
#include <GL/glu.h>

#include "util/camera/camera.h"

void Camera::apply(int width, int height, float aspect, float scale) {
    const CameraProjection p = projection(width, height, aspect, scale);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(p.viewport_x, p.viewport_y, p.viewport_width, p.viewport_height);
    // gluPerspective multiplies onto the current matrix, which is why the identity is loaded
    // first.
    gluPerspective(p.yfov, p.aspect, p.znear, p.zfar);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(matrix.data());
}
