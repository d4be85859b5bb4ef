// Panels: the pause, level-up and next-building panels, laid out from small tables.
#include "content/Panels.h"

#include <array>
#include <string>

#include "audio/AudioManager.h"
#include "content/HudButtons.h"
#include "content/HudStyle.h"
#include "content/HudWidgets.h"
#include "content/Sounds.h"
#include "engine/Curve.h"
#include "engine/ui/Sprites.h"
#include "ui/CanvasCoreManager.h"
#include "ui/OptionIndicator.h"
#include "ui/OptionsManager.h"
#include "ui/PopIn.h"
#include "ui/PulseScale.h"

using HudWidgets::Place;
using HudWidgets::TextStyle;
namespace S = HudStyle;

namespace {

// Corner scale for the "pill" sprite, in proportion to the height: 128 gives 1, and the bonus
// row's 120 gives 0.9375. Pass the height of the very rectangle being drawn, or the rounding no
// longer fits it.
float PillCorners(float height) { return height * 0.5f / 64.0f; }

// Ease-out: quick to start, settling softly.
engine::Curve PopCurve() { return engine::Curve({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}); }

// Adds the component but does not list it: each caller puts the result into PanelsBuild::popIns
// itself, and the order of those calls is the opening order.
PopIn* MakePopIn(engine::Node* node, float time) {
    auto* popIn = node->AddComponent<PopIn>();
    popIn->time = time;
    popIn->anim_curve = PopCurve();
    return popIn;
}

// A panel: the named root filling the screen, a dim that takes the taps, a centred white card.
engine::Node* PanelRoot(engine::World& world, engine::Node* canvas, const char* name, glm::vec2 cardSize,
                        engine::Node*& card) {
    // Two nodes come out of this: the returned root is what gets shown and hidden, while `card` is
    // set to the node that the panel's contents are added to.
    engine::Node* root = HudWidgets::Rect(world, canvas, name, Place::Fill());
    // The dim sits on the root itself, so the card, a child, lies over it.
    HudWidgets::AddImage(root, "", S::dim, true);
    card = HudWidgets::RaisedPanel(world, root, "Card", Place::Centered(cardSize, {0, 40}), "rounded", S::card,
                                   56.0f / 32.0f, 0.4f)
               .node;
    // Hidden before the callers add their contents, so a half-built panel is never left active.
    root->SetActive(false);
    return root;
}

// A wide pill button with an icon and a caption.
engine::Button* PillButton(engine::World& world, engine::Node* parent, const char* name, const Place& place,
                           const char* icon, const char* caption, const engine::Color& colour) {
    // The corners are worked out from place.size.y, so the place must carry the button's real
    // height there. A place stretched between anchors, as the label's below, holds only a
    // difference from its parent and would give wrong corners.
    engine::UiImage* face =
        HudWidgets::Panel(world, parent, name, place, "pill", colour, true, PillCorners(place.size.y));
    engine::Button* button = HudWidgets::AddButton(face);
    // A faint highlight inset by 6 on each side, hence 12 less height for its corners. It takes no
    // taps, leaving them to the face, which carries the button.
    HudWidgets::Panel(world, face->GetNode(), "Sheen", Place::Fill(6.0f), "pill", engine::Color(1, 1, 1, 0.14f), false,
                      PillCorners(place.size.y - 12.0f));
    HudWidgets::Icon(world, face->GetNode(), "Icon", Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {44, 0}, {76, 76}), icon,
                     S::white);
    // Stretched over the face, then made 150 narrower and moved 40 to the right to centre the
    // caption beside the icon. On the 640 wide resume button that is 490 wide, from 115 to 605.
    HudWidgets::Label(world, face->GetNode(), "Label", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {40, 0}, {-150, 0}},
                      caption, TextStyle{S::buttonTextSize, S::white, engine::TextAnchor::MiddleCenter, true, true});
    return button;
}

// One option of the pause panel.
struct OptionEntry {
    // Names the disc that carries the button; with "_item" added it also names the holder around
    // it.
    const char* node;
    const char* caption;
    const char* iconOn;
    const char* iconOff;
    engine::Color colour;
};

// The order is fixed by BuildPause, which picks the wiring by index: 0 is music, 1 is vibration
// and the rest is battery. Moving a row without its case would put one option's caption and icons
// on another's click.
constexpr std::array<OptionEntry, 3> optionEntries{{
    {HudButtons::music, "MUSIC", "music", "music_off", S::purple},
    {HudButtons::vibrate, "VIBRATION", "vibration", "vibration_off", S::orange},
    {HudButtons::battery, "BATTERY", "battery", "battery_off", S::green},
}};

// Fills out.popIns with six entries in this order: the card, the title, the three options and the
// resume button. A new piece belongs in the list at the point where it should appear.
void BuildPause(engine::World& world, engine::Node* canvas, CanvasCoreManager& m, OptionsManager& options,
                PanelsBuild& out) {
    engine::Node* card = nullptr;
    out.pause = PanelRoot(world, canvas, "pnl_pause", {S::panelWidth, 880}, card);
    out.popIns.emplace_back(MakePopIn(card, 0.28f));

    engine::Node* title = HudWidgets::Rect(world, card, "Title", Place::At({0.5f, 1.0f}, {0, -120}, {700, 120}));
    // Settings, not a pause: the painting goes on behind the panel.
    HudWidgets::Icon(world, title, "Icon", Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {70, 0}, {84, 84}), "gear", S::ink);
    HudWidgets::Label(world, title, "Label", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {50, 0}, {-100, 0}}, "SETTINGS",
                      TextStyle{S::panelTitleSize, S::ink, engine::TextAnchor::MiddleCenter, true});
    out.popIns.emplace_back(MakePopIn(title, 0.16f));

    const float spacing = 260.0f;
    for (std::size_t i = 0; i < optionEntries.size(); ++i) {
        const OptionEntry& entry = optionEntries[i];
        // Index 1 is the middle option, so the three stand at -260, 0 and 260. Each is 240 wide,
        // which leaves gaps of 20 and a row 760 wide. Another row in the table would need a new
        // middle index and spacing.
        const float x = (static_cast<float>(i) - 1.0f) * spacing;
        // The holder groups disc, icon and caption, so a single pop-in covers the whole option.
        engine::Node* option =
            HudWidgets::Rect(world, card, std::string(entry.node) + "_item", Place::Centered({240, 300}, {x, 20}));
        engine::UiImage* disc = HudWidgets::Panel(
            world, option, entry.node, Place::At({0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, glm::vec2(S::optionSize)),
            "circle", entry.colour, true);
        engine::Button* button = HudWidgets::AddButton(disc);
        // Built with the "on" picture whatever the setting is. The image is handed over below
        // together with both sprites, so that the picture can be switched later.
        engine::UiImage* icon = HudWidgets::Icon(
            world, disc->GetNode(), "Icon", Place::Centered(glm::vec2(S::optionSize * 0.52f)), entry.iconOn, S::white);
        HudWidgets::Label(world, option, "Caption", Place::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 44}, {260, 50}),
                          entry.caption, TextStyle{34.0f, S::ink, engine::TextAnchor::MiddleCenter, true});
        const engine::Sprite* on = engine::Sprites::Get(entry.iconOn);
        const engine::Sprite* off = engine::Sprites::Get(entry.iconOff);
        // Music and vibration store their image and sprites in OptionsManager's own fields, while
        // battery uses a separate OptionIndicator on its holder. All three clicks go to
        // OptionsManager.
        switch (i) {
            case 0:
                options.musicImg = icon;
                options.musicON = on;
                options.musicOFF = off;
                button->onClick.AddListener(engine::Action::Bind(&options, &OptionsManager::MusicClick));
                break;
            case 1:
                options.vibrateImg = icon;
                options.vibrateON = on;
                options.vibrateOFF = off;
                button->onClick.AddListener(engine::Action::Bind(&options, &OptionsManager::VibrateClick));
                break;
            default: {
                // The extra line fills y 4 to 44 from the holder's bottom, just under the caption
                // at 44 to 94. The captions keep that height in all three options, so they line up
                // although only battery has a second line.
                engine::Text* state =
                    HudWidgets::Label(world, option, "State", Place::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 4}, {260, 40}),
                                      "AUTO", TextStyle{28.0f, S::inkSoft, engine::TextAnchor::MiddleCenter, true});
                auto* indicator = option->AddComponent<OptionIndicator>();
                indicator->type = OptionsManager::OptionType::Battery;
                indicator->image = icon;
                indicator->onSprite = on;
                indicator->offSprite = off;
                indicator->caption = state;
                indicator->showFrameRate = true;  // what the battery switch is about
                button->onClick.AddListener(engine::Action::Bind(&options, &OptionsManager::BatteryClick));
                break;
            }
        }
        out.popIns.emplace_back(MakePopIn(option, 0.16f));
    }

    engine::Button* resume = PillButton(world, card, HudButtons::resume,
                                        Place::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 64}, {640, S::panelButtonHeight}),
                                        "play", "RESUME", S::green);
    // The lambda keeps its own Ref and tests it at each click, so a null one makes the click do
    // nothing. The name passed on is the one this panel's root was given above.
    resume->onClick.AddListener([hud = engine::Ref<CanvasCoreManager>(&m)] {
        if (hud) hud->OpenPanels("pnl_pause");
    });
    out.popIns.emplace_back(MakePopIn(resume->GetNode(), 0.16f));
}

void BuildLevelUp(engine::World& world, engine::Node* canvas, CanvasCoreManager& m, PanelsBuild& out) {
    engine::Node* card = nullptr;
    out.levelUp = PanelRoot(world, canvas, "pnl_levelUp", {820, 900}, card);
    // Pieces placed with this anchor and a centred pivot give the distance from the card's top
    // edge down to their own middle. The star at -160, 190 high, covers 65 to 255 below the edge;
    // the title at -320, 100 high, covers 270 to 370.
    const glm::vec2 top(0.5f, 1.0f);
    // Same centre as the star and added before it, so that the star lies on top of the glow.
    HudWidgets::Panel(world, card, "Glow", Place::At(top, {0.5f, 0.5f}, {0, -160}, {400, 400}), "glow",
                      engine::Color::Hex(0xFFC83D, 0.7f));
    engine::UiImage* star =
        HudWidgets::Icon(world, card, "img_star", Place::At(top, {0.5f, 0.5f}, {0, -160}, {190, 190}), "star", S::gold);
    star->GetNode()->AddComponent<PulseScale>()->amplitude = 0.06f;
    HudWidgets::Label(world, card, "Title", Place::At(top, {0.5f, 0.5f}, {0, -320}, {760, 100}), "LEVEL UP!",
                      TextStyle{86.0f, S::orange, engine::TextAnchor::MiddleCenter, true});
    HudWidgets::Label(world, card, "BonusCaption", Place::At(top, {0.5f, 0.5f}, {0, -405}, {700, 60}), "YOUR BONUS",
                      TextStyle{S::panelTextSize, S::inkSoft, engine::TextAnchor::MiddleCenter, true});
    engine::Node* bonus = HudWidgets::Rect(world, card, "Bonus", Place::At(top, {0.5f, 0.5f}, {0, -505}, {640, 120}));
    // Place::Fill holds no height to read, so 120 is repeated from the Bonus rectangle above.
    // Change the two together.
    HudWidgets::Panel(world, bonus, "Back", Place::Fill(), "pill", S::cardShade, false, PillCorners(120.0f));
    HudWidgets::Icon(world, bonus, "img_coin", Place::At({0.0f, 0.5f}, {0.0f, 0.5f}, {24, 0}, {90, 90}), "coin",
                     S::white);
    TextStyle bonusStyle{84.0f, S::ink, engine::TextAnchor::MiddleCenter, true};
    // Lets a long amount shrink from 84 down to 36 to fit the 500 left beside the coin.
    bonusStyle.fitMin = 36.0f;
    // The "0" is only a starting text; the label is handed out so that the real bonus can be
    // written into it.
    out.levelUpQuantity = HudWidgets::Label(
        world, bonus, "txt_bonus", {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {50, 0}, {-140, 0}}, "0", bonusStyle);
    engine::Button* collect = PillButton(world, card, HudButtons::collect,
                                         Place::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 80}, {620, S::panelButtonHeight}),
                                         "coin", "COLLECT", S::green);
    collect->onClick.AddListener(engine::Action::Bind(&m, &CanvasCoreManager::CollectLevelUp));
    // The sound is a listener of its own and captures nothing, so it depends on neither the
    // manager nor the panel.
    collect->onClick.AddListener([] { AudioManager::PlaySfx(Sounds::levelUpName); });
}

// Takes no manager because nothing is bound here: the button leaves through out.nextBuildingButton
// without a listener, for the receiver of PanelsBuild to connect.
void BuildNextBuilding(engine::World& world, engine::Node* canvas, PanelsBuild& out) {
    engine::Node* card = nullptr;
    out.nextBuilding = PanelRoot(world, canvas, "pnl_nextBuilding", {860, 940}, card);
    const glm::vec2 top(0.5f, 1.0f);
    HudWidgets::Panel(world, card, "Disc", Place::At(top, {0.5f, 0.5f}, {0, -180}, {250, 250}), "circle", S::blue);
    HudWidgets::Icon(world, card, "img_building", Place::At(top, {0.5f, 0.5f}, {0, -180}, {150, 150}), "building",
                     S::white);
    // Lies 88 right of and 85 below the disc's centre, about 122 away. The disc's radius is 125,
    // so the check mark sits on its lower right rim.
    HudWidgets::Icon(world, card, "img_check", Place::At(top, {0.5f, 0.5f}, {88, -265}, {92, 92}), "check", S::green);
    HudWidgets::Label(world, card, "Title", Place::At(top, {0.5f, 0.5f}, {0, -395}, {800, 100}), "WELL DONE!",
                      TextStyle{86.0f, S::ink, engine::TextAnchor::MiddleCenter, true});
    HudWidgets::Label(world, card, "Subtitle", Place::At(top, {0.5f, 0.5f}, {0, -505}, {780, 110}),
                      "The building is painted.\nOn to the next one!",
                      TextStyle{S::panelTextSize, S::inkSoft, engine::TextAnchor::MiddleCenter, false});
    out.nextBuildingButton = PillButton(world, card, HudButtons::nextBuilding,
                                        Place::At({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 80}, {700, S::panelButtonHeight}),
                                        "play", "NEXT BUILDING", S::green);
}

}  // namespace

// The options object is wired directly, but the manager is only bound to buttons: the panels,
// pop-ins, bonus text and next-building button reach the caller in the result, to be passed on
// from there.
PanelsBuild BuildPanels(engine::World& world, engine::Node* canvas, CanvasCoreManager& manager,
                        OptionsManager& options) {
    PanelsBuild out;
    BuildPause(world, canvas, manager, options, out);
    BuildLevelUp(world, canvas, manager, out);
    BuildNextBuilding(world, canvas, out);
    return out;
}
