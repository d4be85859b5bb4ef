// LoadingCover: builds the loading cover — its own top-most canvas with the LoadingdAnimationManager,
// a tint, two halves that meet in the middle and the hot-air balloon emblem with the game's name —
// laid out covered, as the first scene must start, so the manager reveals the game when it wakes.
#pragma once

#include "engine/World.h"

class LoadingdAnimationManager;

// The root "LoadingCanvas". Build it before the HUD: the HUD's manager reveals it on wake.
LoadingdAnimationManager* BuildLoadingCover(engine::World& world);
