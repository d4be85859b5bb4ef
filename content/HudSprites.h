// HudSprites: the interface's own procedural sprites beside the engine's built-in set — the money
// label's tag, the loading cover's hot-air balloon emblem, a battery-off icon and soft gradients.
// Registered once per run, at the first build that needs them; safe to call again.
#pragma once

namespace HudSprites {

void Register();         // the HUD's sprites
void RegisterLoading();  // the HUD's and the loading cover's emblem

}  // namespace HudSprites
