// ButtonDim: follows the button's own interactable flag after the frame's updates.
#include "ui/ButtonDim.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"

void ButtonDim::AfterStep() {
    if (!button) return;
    const bool on = button->Interactable();
    if (group) group->SetAlpha(on ? 1.0f : dimAlpha);
    if (accent) accent->SetColor(on ? accentColor : accentDisabled);
}
