#pragma once
// A surface that shows the scene as seen from behind it: before the scene is drawn, the mirror
// places its own camera from the viewer's, renders the scene through it into its own target, and
// is then drawn with the scene like an object. Nothing in the show makes one yet; a scene's
// `mirrors` list takes any implementation of this.
class Camera;

class Mirror {
public:
    virtual ~Mirror() = default;
    // Puts the mirror's camera where the mirror sees the scene from, given the viewer's camera.
    virtual void place_camera(const Camera& viewer) = 0;
    // The mirror's camera: its index in the cameras of the scene's master.
    virtual int camera_index() const = 0;
    // Rendering into the mirror's own target starts and ends.
    virtual void begin() = 0;
    virtual void end() = 0;
    // Draws the mirror's surface in a draw mode of the scene (OBJ_DRAW_*) for the light of that
    // index (-1 outside the shadow passes).
    virtual void draw(int mode, int light_index) = 0;
};
