// FPSDisplayToggle: one press flips the overlay.
#include "ui/FPSDisplayToggle.h"

#include "engine/Node.h"

void FPSDisplayToggle::Update() {
    if (target && engine::Input::GetKeyDown(key)) target->SetActive(!target->ActiveSelf());
}
