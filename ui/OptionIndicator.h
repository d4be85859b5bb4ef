// OptionIndicator: shows an option's stored state on its button — an on or off icon and a short
// "ON" / "OFF" / "AUTO" caption, with the frame rate it gives when asked ("AUTO, 60 FPS"), so the
// player sees what the switch does. Used where the options manager keeps no icon itself (battery).
#pragma once

#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "engine/ui/Sprite.h"
#include "ui/OptionsManager.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

class OptionIndicator : public engine::ComponentOf<OptionIndicator> {
public:
    OptionsManager::OptionType type = OptionsManager::OptionType::Battery;
    engine::Ref<engine::UiImage> image;
    const engine::Sprite* onSprite = nullptr;
    const engine::Sprite* offSprite = nullptr;
    engine::Ref<engine::Text> caption;  // optional
    bool showFrameRate = false;         // the caption adds the frame rate the game now aims at

    void AfterStep() override;

private:
    // What the caption says, so it is written on a change only; a copy writes its own caption afresh.
    engine::Fresh<int> shownState_{-1}, shownRate_{-1};
};
