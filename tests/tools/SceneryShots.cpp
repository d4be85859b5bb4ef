// scenery-shots FOLDER: pictures of the game's view over the city, for a person to look at — low and
// high on a small building, the tower, a wide screen and a plan from straight above the plot.
// Draws offscreen through the real GL backend; scripts/scenery-shots builds and runs it.
#include <cstdio>
#include <string>

#include "content/SceneryPreview.h"
#include "engine/Node.h"
#include "engine/Quat.h"
#include "engine/render/Camera.h"
#include "support/OffscreenGl.h"
#include "support/TestWorld.h"

namespace {

struct Shot {
    int building;
    float height;  // of the camera, as a fraction of the building's
    int width, heightPixels;
    const char* name;
    bool plan = false;  // straight down from above the plot instead of the game's view
};

const Shot shots[] = {{1, 0.0f, 540, 960, "scenery-low.png"},
                      {1, 1.0f, 540, 960, "scenery-high.png"},
                      {4, 1.0f, 540, 960, "scenery-tower.png"},
                      {2, 0.6f, 1280, 720, "scenery-wide.png"},
                      {2, 0.6f, 720, 720, "scenery-plan.png", true}};

bool Draw(const Shot& s, const std::string& folder) {
    TestWorld w;
    OffscreenGl gl;
    if (const std::string why = gl.Open(w.world(), s.width, s.heightPixels); !why.empty()) {
        std::fprintf(stderr, "scenery-shots: %s\n", why.c_str());
        return false;
    }
    w.Build([&](engine::World& world) {
        engine::Camera* camera = BuildSceneryPreviewScene(world, s.building, s.height);
        if (s.plan) {
            camera->GetNode()->SetPosition({0.0f, 70.0f, 0.0f});
            camera->GetNode()->SetRotation(engine::Quat::Euler({90.0f, -45.0f, 0.0f}));
        }
    });
    w.Step(90);
    const std::string path = folder + "/" + s.name;
    const bool saved = gl.renderer->SaveScreenshot(path);
    if (saved) std::printf("%s\n", path.c_str());
    w->Clear();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scenery-shots FOLDER\n");
        return 2;
    }
    for (const Shot& s : shots)
        if (!Draw(s, argv[1])) return 1;
    return 0;
}
