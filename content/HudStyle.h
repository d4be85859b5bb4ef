// HudStyle: the interface's look as plain data — the palette, type sizes and the measures of the
// layout, in canvas units of the 1080 x 1920 design that every screen shows whole (taller and wider
// screens add room around it). Read by the HUD, panel, effect and loading-cover builders; designers
// tune the game's look here.
#pragma once

#include "engine/Color.h"

namespace HudStyle {

// Palette: deep navy ink, warm paint accents, white cards.
inline constexpr engine::Color ink = engine::Color::Hex(0x1F2547);
inline constexpr engine::Color inkSoft = engine::Color::Hex(0x5A6184);
inline constexpr engine::Color glass = engine::Color::Hex(0x1F2547, 0.72f);  // HUD pills over the scene
inline constexpr engine::Color card = engine::Color::Hex(0xFFFFFF);
inline constexpr engine::Color cardShade = engine::Color::Hex(0xE9ECF7);
inline constexpr engine::Color white = engine::Color::Hex(0xFFFFFF);
inline constexpr engine::Color orange = engine::Color::Hex(0xFF8A2A);
inline constexpr engine::Color green = engine::Color::Hex(0x2FBF68);
inline constexpr engine::Color greenDark = engine::Color::Hex(0x1E8C4B);
inline constexpr engine::Color blue = engine::Color::Hex(0x3C7BFF);
inline constexpr engine::Color purple = engine::Color::Hex(0x7C5CFF);
inline constexpr engine::Color gold = engine::Color::Hex(0xFFC83D);
inline constexpr engine::Color barFill = engine::Color::Hex(0x63E38A);
inline constexpr engine::Color barTrack = engine::Color::Hex(0x0E1330, 0.55f);
inline constexpr engine::Color dim = engine::Color::Hex(0x0B1030, 0.62f);  // behind panels
inline constexpr engine::Color shadow = engine::Color::Hex(0x000000, 0.35f);
inline constexpr engine::Color disabledTint = engine::Color(0.78f, 0.80f, 0.86f, 1.0f);
inline constexpr engine::Color loadingLeft = engine::Color::Hex(0x3D4FE0);
inline constexpr engine::Color loadingRight = engine::Color::Hex(0x3345D2);
inline constexpr engine::Color loadingTintCovered = engine::Color::Hex(0x141A4A, 0.85f);
inline constexpr engine::Color loadingTintRevealed = engine::Color::Hex(0x141A4A, 0.0f);

// Canvas.
inline constexpr float referenceWidth = 1080.0f;
inline constexpr float referenceHeight = 1920.0f;
inline constexpr float margin = 36.0f;    // from the screen edges
inline constexpr float topInset = 48.0f;  // room for a status bar or notch

// Type sizes.
inline constexpr float moneySize = 66.0f;
inline constexpr float levelSize = 42.0f;
inline constexpr float cardTitleSize = 36.0f;
inline constexpr float cardLevelSize = 34.0f;
inline constexpr float priceSize = 46.0f;
inline constexpr float panelTitleSize = 74.0f;
inline constexpr float panelTextSize = 44.0f;
inline constexpr float buttonTextSize = 54.0f;
inline constexpr float promptSize = 50.0f;

// Top bar.
inline constexpr float topBarHeight = 124.0f;
inline constexpr float moneyPanelWidth = 520.0f;
inline constexpr float pauseSize = 124.0f;
inline constexpr float levelRowHeight = 64.0f;
inline constexpr float levelPillWidth = 290.0f;
inline constexpr float goalBarHeight = 40.0f;
inline constexpr float levelUpWidth = 460.0f;
inline constexpr float levelUpHeight = 120.0f;

// Bottom bar: three upgrade cards.
inline constexpr float cardWidth = 322.0f;
inline constexpr float cardHeight = 368.0f;
inline constexpr float cardSpacing = 26.0f;
inline constexpr float cardBottom = 54.0f;
inline constexpr float cardIconSize = 132.0f;
inline constexpr float badgeWidth = 116.0f;  // the level badge in a card's corner
inline constexpr float pricePillHeight = 92.0f;
inline constexpr float disabledAlpha = 0.6f;

// Panels.
inline constexpr float panelWidth = 900.0f;
inline constexpr float panelButtonHeight = 150.0f;
inline constexpr float optionSize = 190.0f;

}  // namespace HudStyle
