#pragma once
// Fifteen red, yellow and green bars circling about a horizontal axis with shadows, the camera
// coming up from below as the scene starts and rising away as it ends, and the caption over them.
#include <memory>
#include <vector>

#include "scenes/scene.h"
#include "util/objects3d/objects3d.h"
#include "util/text/text.h"

class RastaBars : public Scene {
public:
    void init() override;
    void render() override;
    void reshape(int width, int height) override;

    Objects3D scene;
    std::vector<Material*> materials;  // owned by scene
    std::vector<GeomObject*> objects;  // owned by scene, one per colour
    float radius = 1.0f;
    float length = 150.0f;
    int segments = 10;
    std::vector<Node*> nodes;  // owned by scene
    std::unique_ptr<Text> text;
};
