// OptionIndicator: reads the store once a frame (a map lookup) and shows what it holds.
#include "ui/OptionIndicator.h"

#include <string>

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

// Reads the stored option each step and sets the icon, but rewrites the caption only when the
// stored value or the shown rate has changed.
void OptionIndicator::AfterStep() {
    const int stored = engine::Prefs::Current().GetInt(OptionsManager::Key(type), 2);
    const bool on = stored > 0;
    if (image) image->SetSprite(on ? onSprite : offSprite);
    const int rate = showFrameRate ? engine::Application::TargetFrameRate() : 0;
    if (!caption || (stored == shownState_ && rate == shownRate_)) return;
    shownState_ = stored;
    shownRate_ = rate;
    // A stored 2 at a rate of 60 gives "AUTO, 60 FPS"; without a rate, 1 gives "ON" and 0 gives
    // "OFF".
    const char* state = stored == 2 ? "AUTO" : on ? "ON" : "OFF";
    caption->SetText(rate > 0 ? fmt::format("{}, {} FPS", state, rate) : std::string(state));
}
