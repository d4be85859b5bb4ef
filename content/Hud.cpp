// Hud: the canvas, the top bar and the upgrade cards; panels, effects, the loading cover and the
// sounds come from their own builders.
#include "content/Hud.h"

#include "engine/ui/UiRect.h"

#include <string>

#include "content/HudButtons.h"
#include "content/HudEffects.h"
#include "content/HudSprites.h"
#include "content/HudStyle.h"
#include "content/HudWidgets.h"
#include "content/LoadingCover.h"
#include "content/Panels.h"
#include "content/Sounds.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaling.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Sprites.h"
#include "game/Upgrades.h"
#include "ui/ButtonDim.h"
#include "ui/CanvasCoreManager.h"
#include "ui/FPSDisplayToggle.h"
#include "ui/HudGuidance.h"
#include "ui/OptionsManager.h"
#include "ui/PulseScale.h"
#include "ui/SafeAreaFit.h"

using HudWidgets::Place;
using HudWidgets::TextStyle;
namespace S = HudStyle;

namespace {

// Corner scale for a pill of this height drawn with the "pill" sprite (64-texel caps).
float PillCorners(float height) { return height * 0.5f / 64.0f; }
// Corner scale for a rounded panel of this radius drawn with "rounded" (32-texel corners).
float RoundCorners(float radius) { return radius / 32.0f; }

// One upgrade card of the bottom bar.
struct UpgradeCard {
    // Node name of the card, taken from HudButtons::Upgrade. BuildGuidance finds the PAINTERS card
    // again by the same call, so the name must keep coming from there.
    const char* node;
    const char* title;
    const char* icon;
    bool fullColourIcon;  // the coin keeps its own colours
    engine::Color accent;
};

// Picks the texts, icon and accent for a kind. A new kind needs its own case here, or its card
// gets the blank title below.
UpgradeCard CardOf(UpgradeKind kind) {
    const char* node = HudButtons::Upgrade(kind);
    switch (kind) {
        case UpgradeKind::Speed:
            return {node, "SPEED", "lightning", false, S::orange};
        case UpgradeKind::Money:
            return {node, "INCOME", "coin", true, S::green};
        case UpgradeKind::Units:
            return {node, "PAINTERS", "painter", false, S::blue};
    }
    // Reached only by a kind without a case: the card still builds, with an empty title and the
    // coin icon.
    return {node, "", "coin", true, S::green};
}

// What BuildCard hands back: pointers to the parts of a card that BuildBottomBar stores in the
// manager. The rest of the card is set up once and not returned.
struct CardWidgets {
    engine::Button* button = nullptr;
    engine::Text* level = nullptr;
    engine::Text* cost = nullptr;
    engine::Node* coin = nullptr;
};

// Builds one card from the outside in: raised panel, button and dimming, icon, title, level badge,
// price pill. It only creates and places widgets; the button gets its click action from
// BuildBottomBar.
CardWidgets BuildCard(engine::World& world, engine::Node* parent, const UpgradeCard& entry) {
    CardWidgets out;
    const glm::vec2 size(S::cardWidth, S::cardHeight);
    const HudWidgets::Raised raised =
        HudWidgets::RaisedPanel(world, parent, entry.node, Place::At({0.5f, 0.0f}, {0, 0}, size), "rounded", S::card,
                                RoundCorners(40.0f), 0.16f);
    engine::Node* card = raised.node;
    // The group has to be on the card before the dimming is set up, since dim->group is fetched
    // with GetComponent a few lines further down.
    card->AddComponent<engine::CanvasGroup>();
    out.button = HudWidgets::AddButton(card, raised.face, S::disabledTint);
    auto* dim = card->AddComponent<ButtonDim>();
    dim->button = out.button;
    dim->group = card->GetComponent<engine::CanvasGroup>();
    dim->dimAlpha = S::disabledAlpha;

    // Icon in an accent disc.
    const glm::vec2 top(0.5f, 1.0f);
    // Left of the middle and a little low, so the level badge in the corner has room to grow.
    HudWidgets::Panel(world, card, "IconDisc", Place::At(top, {0.5f, 0.5f}, {-22, -100}, glm::vec2(S::cardIconSize)),
                      "circle", entry.accent);
    // Sits at the same anchor and offset as the disc, so the two stay concentric; move both
    // together. The coin is drawn a little larger than the white icons: on a 100-unit disc it
    // would be 70 wide, the others 62.
    HudWidgets::Icon(world, card, "Icon",
                     Place::At(top, {0.5f, 0.5f}, {-22, -100},
                               glm::vec2(entry.fullColourIcon ? S::cardIconSize * 0.7f : S::cardIconSize * 0.62f)),
                     entry.icon, S::white);
    HudWidgets::Label(world, card, "Title", Place::At(top, {0.5f, 0.5f}, {0, -194}, {300, 50}), entry.title,
                      TextStyle{S::cardTitleSize, S::ink, engine::TextAnchor::MiddleCenter, true});

    // Level badge in the upper-right corner: "LV" and the level side by side, the level shrinking to
    // fit when it runs long (up to the largest level there is).
    engine::UiImage* badge = HudWidgets::Panel(world, card, "LevelBadge",
                                               Place::At({1.0f, 1.0f}, {1.0f, 1.0f}, {-12, -12}, {S::badgeWidth, 50}),
                                               "pill", S::ink, false, PillCorners(50.0f));
    HudWidgets::Label(world, badge->GetNode(), "Lv", Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {14, 0}, {30, 36}), "LV",
                      TextStyle{18.0f, engine::Color(1, 1, 1, 0.7f), engine::TextAnchor::MiddleLeft, true});
    TextStyle levelStyle{S::cardLevelSize, S::white, engine::TextAnchor::MiddleRight, true};
    levelStyle.fitMin = 12.0f;
    // The 58 taken off the badge width is the 14 left inset, the 30 of the "LV" label and the 14
    // right inset. The level's box therefore starts at 44, exactly where "LV" ends, and a long
    // number shrinks instead of running into it.
    out.level = HudWidgets::Label(world, badge->GetNode(), "txt_level",
                                  Place::At({1.0f, 0.5f}, {1.0f, 0.5f}, {-14, 0}, {S::badgeWidth - 58.0f, 44}), "1",
                                  levelStyle);

    // Price pill along the bottom: coin and cost, centred together.
    engine::UiImage* pill = HudWidgets::Panel(
        world, card, "Price", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0, 18}, {-36, S::pricePillHeight}}, "pill",
        S::green, false, PillCorners(S::pricePillHeight));
    // Inset by 4 on all sides, the sheen is 8 lower than the pill, so its corner scale is computed
    // from the reduced height to keep the ends fully round.
    HudWidgets::Panel(world, pill->GetNode(), "Sheen", Place::Fill(4.0f), "pill", engine::Color(1, 1, 1, 0.12f), false,
                      PillCorners(S::pricePillHeight - 8.0f));
    // The price pill did not exist yet when the dimming component was added, so its accent image
    // and normal colour are filled in here.
    dim->accent = pill;
    dim->accentColor = S::green;
    auto* row = pill->GetNode()->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    row->SetSpacing(10.0f);
    // With the row in control of widths, the coin and the cost are laid out by their preferred
    // widths, which lets the pair stay centred whether the cost is short or long.
    row->SetChildControlWidth(true);
    engine::UiImage* coin =
        HudWidgets::Icon(world, pill->GetNode(), "img_coin", Place::Centered({56, 56}), "coin", S::white);
    // States the coin's width to the row explicitly, matching the 56 of its rectangle, so the
    // layout does not have to take it from the sprite.
    auto* coinSize = coin->GetNode()->AddComponent<engine::LayoutElement>();
    coinSize->SetPreferredWidth(56.0f);
    out.coin = coin->GetNode();
    TextStyle costStyle{S::priceSize, S::white, engine::TextAnchor::MiddleCenter, true, true};
    costStyle.fitMin = 20.0f;
    out.cost = HudWidgets::Label(world, pill->GetNode(), "txt_cost", Place::Centered({200, 70}), "250", costStyle);
    // The sheen is decoration, not a member of the row.
    pill->GetNode()->FindChild("Sheen")->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    return out;
}

// Builds the strip along the upper edge and stores in the manager the parts it works with later:
// money text, player level text, goal bar and level-up button. The names "Top" and "LevelPanel"
// are part of paths searched elsewhere (the camera framing, the pause button's move in BuildHud),
// so renaming them breaks those lookups without a build error.
void BuildTopBar(engine::World& world, engine::Node* hud, CanvasCoreManager& m) {
    engine::Node* top =
        HudWidgets::Rect(world, hud, "Top", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0, -S::topInset}, {0, 420}});
    // Money: coin and amount on a glass pill.
    engine::UiImage* money =
        HudWidgets::Panel(world, top, "MoneyPanel",
                          Place::At({0.0f, 1.0f}, {0.0f, 1.0f}, {S::margin, 0}, {S::moneyPanelWidth, S::topBarHeight}),
                          "pill", S::glass, false, PillCorners(S::topBarHeight));
    HudWidgets::Icon(world, money->GetNode(), "img_moneyCoin", Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {14, 0}, {98, 98}),
                     "coin", S::white);
    TextStyle moneyStyle{S::moneySize, S::white, engine::TextAnchor::MiddleLeft, true, true};
    moneyStyle.fitMin = 28.0f;
    // The text stretches with the pill, leaving 126 on the left for the coin and 30 on the right.
    // The size is reduced by the sum, 156, and the centre shifted by half the difference, 48: in a
    // 400-wide pill the text runs from 126 to 370.
    m.moneyText = HudWidgets::Label(world, money->GetNode(), "txt_money",
                                    {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {(126 - 30) * 0.5f, 0}, {-126 - 30, 0}},
                                    "1000", moneyStyle);

    // Settings ("btn_pause", the system's name for it): a white disc with the navy gear.
    engine::UiImage* pauseFace = HudWidgets::Panel(
        world, top, HudButtons::pause, Place::At({1.0f, 1.0f}, {1.0f, 1.0f}, {-S::margin, 0}, glm::vec2(S::pauseSize)),
        "circle", S::white, true);
    // The button is made here in the top bar, but BuildHud later moves its node to an overlay
    // above the pause panel; the listener stays with it.
    engine::Button* pause = HudWidgets::AddButton(pauseFace);
    HudWidgets::Icon(world, pauseFace->GetNode(), "Icon", Place::Centered(glm::vec2(S::pauseSize * 0.56f)), "gear",
                     S::ink);
    // The capture is a Ref that is tested at the press, so an empty one makes the press do
    // nothing.
    pause->onClick.AddListener([hud = engine::Ref<CanvasCoreManager>(&m)] {
        if (hud) hud->OpenPanels("pnl_pause");
    });

    // Player level and the goal bar on the second row.
    const float rowY = -(S::topBarHeight + 24.0f);
    engine::UiImage* levelPill = HudWidgets::Panel(
        world, top, "LevelPanel",
        Place::At({0.0f, 1.0f}, {0.0f, 1.0f}, {S::margin, rowY}, {S::levelPillWidth, S::levelRowHeight}), "pill",
        S::purple, false, PillCorners(S::levelRowHeight));
    HudWidgets::Icon(world, levelPill->GetNode(), "img_star", Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {12, 2}, {46, 46}),
                     "star", S::gold);
    TextStyle levelStyle{S::levelSize * 0.9f, S::white, engine::TextAnchor::MiddleCenter, true};
    levelStyle.fitMin = 14.0f;
    // The same stretched layout as the money text: 84 less width and a shift of 30 leave 72 on the
    // left and 12 on the right. The star ends at 12 + 46 = 58, so 14 units separate it from the
    // text.
    m.playerLevelText =
        HudWidgets::Label(world, levelPill->GetNode(), "txt_playerLevel",
                          {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {30, 0}, {-84, 0}}, "level 1", levelStyle);

    // The bar begins 18 units after the level pill and stretches to one margin from the right
    // edge. With a margin of 40 and a pill of 200, barLeft is 258; on a strip 1080 wide the bar
    // takes 1080 - 298 = 782 and ends at 1040.
    const float barLeft = S::margin + S::levelPillWidth + 18.0f;
    // Centres the track on the level pill's row. The track is the bar height plus 8, so for a row
    // of 60 and a bar of 30 it is 38 high and starts 11 below the row's top.
    const float barY = rowY - (S::levelRowHeight - S::goalBarHeight - 8.0f) * 0.5f;
    engine::UiImage* track = HudWidgets::Panel(
        world, top, "GoalBar",
        {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {barLeft, barY}, {-(barLeft + S::margin), S::goalBarHeight + 8.0f}},
        "pill", S::barTrack, false, PillCorners(S::goalBarHeight + 8.0f));
    // The inset of 4 takes back the 8 added to the track, which leaves the fill exactly
    // goalBarHeight high; that is why the two use different corner scales.
    engine::UiImage* fill = HudWidgets::Panel(world, track->GetNode(), "img_goalBar", Place::Fill(4.0f), "pill",
                                              S::barFill, false, PillCorners(S::goalBarHeight));
    // Progress is shown by the fill amount, with the rectangle left at full size, so the rounded
    // shape is uncovered and not squeezed. It starts empty at 0.
    fill->SetType(engine::ImageType::Filled);
    fill->SetFillMethod(engine::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0.0f);
    m.goalBar = fill;

    // Level-up: an orange pill that appears under the bar when the experience is full.
    engine::UiImage* levelUpFace =
        HudWidgets::Panel(world, top, HudButtons::levelUp,
                          Place::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, rowY - S::levelRowHeight - 30.0f},
                                    {S::levelUpWidth, S::levelUpHeight}),
                          "pill", S::orange, true, PillCorners(S::levelUpHeight));
    engine::Button* levelUp = HudWidgets::AddButton(levelUpFace);
    HudWidgets::Panel(world, levelUpFace->GetNode(), "Sheen", Place::Fill(6.0f), "pill", engine::Color(1, 1, 1, 0.14f),
                      false, PillCorners(S::levelUpHeight - 12.0f));
    HudWidgets::Icon(world, levelUpFace->GetNode(), "Icon", Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {34, 0}, {70, 70}),
                     "arrow_up", S::white);
    HudWidgets::Label(world, levelUpFace->GetNode(), "Label",
                      {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {36, 0}, {-110, 0}}, "LEVEL UP!",
                      TextStyle{S::buttonTextSize, S::white, engine::TextAnchor::MiddleCenter, true, true});
    levelUpFace->GetNode()->AddComponent<PulseScale>();
    // Binds straight to the manager's method, so the manager has to exist before this bar is
    // built.
    levelUp->onClick.AddListener(engine::Action::Bind(&m, &CanvasCoreManager::LevelUp));
    // Starts hidden. The manager is given the node and not the button, because the whole pill with
    // its sheen, icon and label appears and disappears as one.
    levelUpFace->GetNode()->SetActive(false);
    m.levelUpBtn = levelUpFace->GetNode();
}

// Makes one card per entry of Upgrades::All(), in that order from left to right, and connects it
// to the manager. BuildGuidance counts on three cards with PAINTERS as the last, so a change in
// the list's order or length also concerns the hint's position.
void BuildBottomBar(engine::World& world, engine::Node* hud, CanvasCoreManager& m) {
    engine::Node* bottom = HudWidgets::Rect(
        world, hud, "Bottom", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0, S::cardBottom}, {0, S::cardHeight}});
    auto* row = bottom->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetChildAlignment(engine::TextAnchor::LowerCenter);
    row->SetSpacing(S::cardSpacing);

    for (const Upgrade& u : Upgrades::All()) {
        const CardWidgets card = BuildCard(world, bottom, CardOf(u.kind));
        // Returns pointers to members: for a kind, they say which manager fields hold its button,
        // texts and coin, and which method buys it. The assignments below write through them, so
        // the loop needs no switch over the kinds.
        const CanvasCoreManager::UpgradeWidgets w = CanvasCoreManager::WidgetsOf(u.kind);
        m.*w.button = card.button;
        m.*w.levelText = card.level;
        m.*w.costText = card.cost;
        m.*w.coin = card.coin;
        card.button->onClick.AddListener(engine::Action::Bind(&m, w.buy));
    }
}

// The new player's hints: the drag hint in the middle of the view, the call to hire a painter over
// the PAINTERS card. Neither takes a tap.
void BuildGuidance(engine::World& world, engine::Node* canvas, engine::Node* hud) {
    // The component lives on the canvas while the hints hang under the HUD, so hiding a hint node
    // does not switch off the component that holds it.
    auto* guidance = canvas->AddComponent<HudGuidance>();
    engine::UiImage* drag = HudWidgets::Panel(world, hud, "hint_drag", Place::Centered({640, 120}, {0, 60}), "pill",
                                              S::glass, false, PillCorners(120.0f));
    HudWidgets::Icon(world, drag->GetNode(), "Icon", Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {34, 0}, {78, 78}), "tap",
                     S::white);
    HudWidgets::Icon(world, drag->GetNode(), "Arrow", Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {104, 20}, {40, 40}),
                     "arrow_up", S::gold);
    HudWidgets::Label(world, drag->GetNode(), "Label", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {70, 0}, {-180, 0}},
                      "DRAG TO MOVE THE VIEW",
                      TextStyle{40.0f, S::white, engine::TextAnchor::MiddleCenter, true, true, 0.0f, {}, 24.0f});
    drag->GetNode()->AddComponent<PulseScale>()->amplitude = 0.03f;
    guidance->dragHint = drag->GetNode();

    // Over the PAINTERS card, the last of the row, flush with its right edge.
    const float cardRight = S::cardWidth * 1.5f + S::cardSpacing;
    engine::UiImage* hire = HudWidgets::Panel(
        world, hud, "hint_hire",
        Place::At({0.5f, 0.0f}, {1.0f, 0.0f}, {cardRight, S::cardBottom + S::cardHeight + 24.0f}, {560, 124}),
        "rounded", S::white, false, RoundCorners(30.0f));
    HudWidgets::Panel(world, hire->GetNode(), "Accent", {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0, 0}, {18, 0}},
                      "rounded", S::blue, false, RoundCorners(9.0f));
    HudWidgets::Label(world, hire->GetNode(), "Label", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {12, 0}, {-60, -16}},
                      "Columns without a painter stay\nunpainted: hire one here!",
                      TextStyle{34.0f, S::ink, engine::TextAnchor::MiddleCenter, true, false, 0.0f, {}, 18.0f});
    guidance->hireHint = hire->GetNode();
    // Needs the cards to exist, so BuildBottomBar must run first. If the card is not found, the
    // hint is still built and only paintersPulse is left unset.
    if (engine::Node* painters = hud->Find(std::string("Bottom/") + HudButtons::Upgrade(UpgradeKind::Units))) {
        auto* pulse = painters->AddComponent<PulseScale>();
        pulse->amplitude = 0.045f;
        pulse->period = 0.9f;
        guidance->paintersPulse = pulse;
    }
}

// Builds the start prompt 120 units above the cards' upper edge and leaves it hidden. BuildHud
// passes the HUD node as `canvas`, so the prompt follows the same safe-area fitting as the bars.
void BuildTapToStart(engine::World& world, engine::Node* canvas, CanvasCoreManager& m) {
    engine::UiImage* prompt = HudWidgets::Panel(
        world, canvas, "img_tapToStart",
        Place::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, S::cardBottom + S::cardHeight + 120.0f}, {620, 132}), "pill",
        S::glass, false, PillCorners(132.0f));
    HudWidgets::Icon(world, prompt->GetNode(), "Icon", Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {36, 4}, {84, 84}), "tap",
                     S::white);
    HudWidgets::Label(world, prompt->GetNode(), "Label", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {44, 0}, {-130, 0}},
                      "TAP TO START", TextStyle{S::promptSize, S::white, engine::TextAnchor::MiddleCenter, true, true});
    prompt->GetNode()->AddComponent<PulseScale>();
    prompt->GetNode()->SetActive(false);
    m.tapToStart = prompt;
}

}  // namespace

// Builds the canvas in an order that matters: the manager first, because the builders write into
// its fields and bind to its methods, then the bars, effects, panels and covers. Later children of
// the canvas draw over earlier ones, so moving a block also changes what covers what.
HudBuild BuildHud(engine::World& world, const HudSetup& setup) {
    // Comes before any widget, as the widgets below ask for their sprites by name.
    HudSprites::Register();
    world.BeginBuild();
    HudBuild out;

    engine::Node* canvas = world.CreateNode("Canvas");
    canvas->AddComponent<engine::UiRect>();
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(10);
    auto* scaler = canvas->AddComponent<engine::CanvasScaling>();
    scaler->SetReferenceResolution({S::referenceWidth, S::referenceHeight});
    // The whole 1080 x 1920 design fits every screen: tall phones get more room between the bars,
    // wide screens more at the sides, and nothing is ever cut off or laid over something else.
    scaler->SetScreenMatchMode(engine::CanvasScaling::ScreenMatchMode::Expand);
    // Added before the manager because creation order is wake order: the options are awake by the
    // time the manager wakes and can use the reference it is given below.
    auto* options = canvas->AddComponent<OptionsManager>();
    auto* m = canvas->AddComponent<CanvasCoreManager>();
    m->cam = setup.camera;
    m->canvasRect = canvas->GetComponent<engine::UiRect>();
    m->canvasScaler = scaler;
    m->SetOptionsManagerRef(options);
    m->rotation_1 = setup.rotation_1;
    m->position_1 = setup.position_1;
    m->rotation_2 = setup.rotation_2;
    m->position_2 = setup.position_2;

    engine::Node* hud = HudWidgets::Rect(world, canvas, "HUD", Place::Fill());
    hud->AddComponent<SafeAreaFit>();
    BuildTopBar(world, hud, *m);
    BuildBottomBar(world, hud, *m);
    BuildTapToStart(world, hud, *m);
    // Runs after the bottom bar, whose PAINTERS card it looks up by path.
    BuildGuidance(world, canvas, hud);

    // A sibling created after the HUD, so the flying money passes over the bars.
    engine::Node* effects = HudWidgets::Rect(world, canvas, "Effects", Place::Fill());
    m->effectLayer = effects;
    m->moneyEffect = BuildMoneyEffectTemplate(world, effects);
    m->moneyRainEffect = BuildMoneyRain(world, canvas);

    PanelsBuild panels = BuildPanels(world, canvas, *m, *options);
    // The pause button sits above its own panel, so a second press closes it again.
    engine::Node* topOverlay = HudWidgets::Rect(world, canvas, "TopOverlay", Place::Fill());
    topOverlay->AddComponent<SafeAreaFit>();
    // Places the overlay directly after the pause panel: with the panel at index 4, the overlay
    // goes to 5 and whatever followed the panel moves up by one, so those siblings still cover the
    // button.
    topOverlay->SetSiblingIndex(panels.pause->SiblingIndex() + 1);
    // Has the same anchors, inset and height as the "Top" strip in BuildTopBar, so the moved
    // button keeps its place on screen. Change the two together.
    engine::Node* topRow = HudWidgets::Rect(world, topOverlay, "Top",
                                            {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0, -S::topInset}, {0, 420}});
    if (engine::Node* pauseButton = hud->Find(std::string("Top/") + HudButtons::pause)) {
        auto* rect = pauseButton->GetComponent<engine::UiRect>();
        // The placement is read before the change of parent and written back after it, so the
        // result does not depend on what SetParent does to the rectangle.
        const glm::vec2 anchorMin = rect->AnchorMin(), anchorMax = rect->AnchorMax(), pivot = rect->Pivot();
        const glm::vec2 position = rect->AnchoredPosition(), size = rect->SizeDelta();
        // From here on the button is no longer under the HUD's "Top", so a search by that path
        // must come before this line.
        pauseButton->SetParent(topRow, false);
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetPivot(pivot);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
    }
    m->panels = {panels.pause, panels.levelUp, panels.nextBuilding};
    m->popIns = panels.popIns;
    m->levelUpPanel = panels.levelUp;
    m->levelUpQuantity = panels.levelUpQuantity;
    m->btnNextBuilding = panels.nextBuildingButton;

    // Fills the canvas and is created after the HUD and the panels, so it covers them. It passes
    // false where the button faces pass true, which keeps this full-screen image from taking their
    // taps.
    engine::UiImage* white = HudWidgets::Panel(world, canvas, "img_whiteFade", Place::Fill(), "", S::white, false);
    m->whiteFadeInOut = white;

    engine::Node* fps = BuildFpsOverlay(world, canvas, setup.showFps);
    // The toggle sits on the canvas and not on the overlay it switches, so the key still works
    // while the overlay is hidden.
    auto* toggle = canvas->AddComponent<FPSDisplayToggle>();
    toggle->target = fps;
    toggle->key = setup.fpsKey;

    // Built without the canvas, as a root of its own in world space. The manager gets both the
    // holder and the "TapEffect" child found in it by name.
    out.tapEffects = BuildTapEffects(world);
    m->tapEffectHolder = out.tapEffects;
    m->tapEffect = out.tapEffects->FindChild("TapEffect");

    out.manager = m;
    out.options = options;
    out.canvas = canvas;
    world.EndBuild();
    return out;
}

// The outer build spans all three builders, including the BeginBuild and EndBuild pair inside
// BuildHud. The inner EndBuild therefore wakes nothing early, and the cover, the sounds and the
// HUD wake together in the order they were created.
InterfaceBuild BuildInterface(engine::World& world, const HudSetup& setup) {
    world.BeginBuild();
    InterfaceBuild out;
    out.loading = BuildLoadingCover(world);
    out.audio = BuildSounds(world);
    out.hud = BuildHud(world, setup);
    world.EndBuild();
    return out;
}
