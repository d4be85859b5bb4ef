// CameraFraming: the band from the interface, the angle of view from the band, the shift from the
// camera's height.
#include "input/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/Scalar.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "input/GameInput.h"

namespace {
constexpr float minView = 20.0f, maxView = 110.0f;  // degrees, vertical: sane lenses only
}  // namespace

glm::vec2 CameraFraming::Band() const {
    const float height = static_cast<float>(engine::Screen::Height());
    float bottom = bandBottom && bandBottom->GetNode()->ActiveInHierarchy() ? bandBottom->ScreenRect().YMax() : 0.0f;
    float top = bandTop && bandTop->GetNode()->ActiveInHierarchy() ? bandTop->ScreenRect().y : height;
    bottom = std::clamp(bottom, 0.0f, height);
    top = std::clamp(top, 0.0f, height);
    // Before the first layout, or with the bars laid over each other, frame the whole screen.
    if (top - bottom < height * 0.2f) return {0.0f, height};
    return {bottom, top};
}

void CameraFraming::Apply() {
    engine::Camera* cam = camera.Get();
    if (!cam) return;
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    if (width <= 0.0f || height <= 0.0f) return;
    const glm::vec2 band = Band();
    const float bandHeight = band.y - band.x;

    // The band shows bandView; the whole screen at least minWidthView across.
    const float bandTan = std::tan(bandView * engine::Scalar::Deg2Rad * 0.5f);
    const float widthTan = std::tan(minWidthView * engine::Scalar::Deg2Rad * 0.5f);
    const float halfTan = std::max(bandTan * height / bandHeight, widthTan * height / width);
    const float view = std::clamp(2.0f * std::atan(halfTan) * engine::Scalar::Rad2Deg, minView, maxView);
    cam->SetFieldOfView(view);

    // Where the axis crosses the band follows the camera's height between the floors.
    float h = 1.0f;
    if (GameInput* input = gameInput.Get(); input && input->cameraHolder) {
        const float lo = input->CamHeightMin(), hi = input->CamHeightMax();
        const float y = input->cameraHolder->LocalPosition().y;
        h = hi > lo ? engine::Scalar::Clamp01((y - lo) / (hi - lo)) : 0.0f;
    }
    const float aim = aimAtBottom + (aimAtTop - aimAtBottom) * h;
    const float axisY = band.x + bandHeight * aim;
    cam->SetLensShift({0.0f, axisY / height * 2.0f - 1.0f});
}

void CameraFraming::Describe(nlohmann::json& out) const {
    const glm::vec2 band = Band();
    out["band"] = {band.x, band.y};
    out["bandView"] = bandView;
    out["minWidthView"] = minWidthView;
}
