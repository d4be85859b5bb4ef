// OptionIndicator: reads the store once a frame (a map lookup) and shows what it holds.
#include "ui/OptionIndicator.h"

#include "engine/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

void OptionIndicator::AfterStep() {
    const int stored = engine::Prefs::Current().GetInt(OptionsManager::Key(type), 2);
    const bool on = stored > 0;
    if (image) image->SetSprite(on ? onSprite : offSprite);
    if (caption) caption->SetText(stored == 2 ? "AUTO" : on ? "ON" : "OFF");
}

void OptionIndicator::DeclareRefs(const engine::RefRemap& remap) {
    remap(image);
    remap(caption);
}
