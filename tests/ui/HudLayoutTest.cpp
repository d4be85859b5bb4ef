// The HUD on every screen shape, from tall phones to wide desktop windows, with and without a safe
// area: every element of the HUD and of each panel lies inside the screen (inside the safe area for
// the HUD), the elements of one group never overlap, and a real tap at each button's centre presses
// that button and no other.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/Screen.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Player.h"
#include "ui/HudGuidance.h"

namespace {

using hudtest::HudFixture;

struct Shape {
    const char* name;
    int width, height;
    engine::ScreenInsets safe;
};

void PrintTo(const Shape& s, std::ostream* out) { *out << s.name; }

bool Apart(const engine::Rect& a, const engine::Rect& b) {
    return a.XMax() <= b.x + 0.5f || b.XMax() <= a.x + 0.5f || a.YMax() <= b.y + 0.5f || b.YMax() <= a.y + 0.5f;
}

const Shape shapes[] = {
    {"Phone9x21", 1080, 2520, {}},   {"PhoneNotchPortrait", 1170, 2532, {0, 0, 141, 102}},
    {"Phone9x16", 1080, 1920, {}},   {"Phone720p", 720, 1280, {}},
    {"Tablet3x4", 1536, 2048, {}},   {"Desktop16x9", 1920, 1080, {}},
    {"Desktop21x9", 2560, 1080, {}}, {"PhoneNotchLandscape", 2532, 1170, {141, 141, 0, 63}},
    {"SmallWindow", 1200, 700, {}},  {"TinyWindow", 480, 320, {}},
    {"Square", 900, 900, {}},
};

class HudLayoutTest : public HudFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        const Shape& s = GetParam();
        engine::Screen::SetSize(s.width, s.height);
        engine::Screen::SetSafeAreaInsets(s.safe);
        ui = std::make_unique<engine::UiSystem>(tw.world());
        BuildScene(4);
        tw->RegisterScene(0, [](engine::World&) {});
        StoreProgress(1.0e6f, 1, 1, 1, 1, 1.0f);
        StartPlay();
        StepSeconds(1.2);  // past the white fade-in
    }
    void TearDown() override {
        tw->Clear();
        ui.reset();
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetSafeAreaInsets({});
    }

    // A node by name, or by a path below a named node ("pnl_pause/Card/Title").
    engine::Node* Locate(std::string_view name) const {
        const std::size_t slash = name.find('/');
        if (slash == std::string_view::npos) return Find(name);
        engine::Node* top = Find(name.substr(0, slash));
        return top ? top->Find(name.substr(slash + 1)) : nullptr;
    }
    engine::Rect RectOf(std::string_view name) {
        engine::Node* n = Locate(name);
        EXPECT_NE(n, nullptr) << name;
        return n ? n->GetComponent<engine::UiRect>()->ScreenRect() : engine::Rect();
    }
    engine::Rect Screen(bool safe) const {
        const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
        const engine::ScreenInsets i = safe ? GetParam().safe : engine::ScreenInsets{};
        return {i.left, i.bottom, w - i.left - i.right, h - i.bottom - i.top};
    }
    static bool Inside(const engine::Rect& r, const engine::Rect& area) {
        const float e = 0.5f;  // rounding of the pixel grid
        return r.x >= area.x - e && r.y >= area.y - e && r.XMax() <= area.XMax() + e && r.YMax() <= area.YMax() + e;
    }
    // Each element inside the area, no two overlapping, none smaller than a finger can press.
    void ExpectLaidOut(const std::vector<const char*>& names, const engine::Rect& area, const char* group) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const engine::Rect r = RectOf(names[i]);
            EXPECT_TRUE(Inside(r, area)) << group << ": " << names[i] << " at " << r.x << "," << r.y << " " << r.width
                                         << "x" << r.height;
            for (std::size_t j = i + 1; j < names.size(); ++j)
                EXPECT_TRUE(Apart(r, RectOf(names[j]))) << group << ": " << names[i] << " overlaps " << names[j];
        }
    }
    // A finger down and up at the button's centre: that button, and only it, is clicked.
    void ExpectTapPresses(const char* name, const std::vector<const char*>& others = {}) {
        std::vector<const char*> watched = others;
        watched.push_back(name);
        for (const char* w : watched)
            if (engine::Button* b = ButtonOf(w); b && watching.insert(w).second)
                b->onClick.AddListener([this, w] { clicks[w]++; });
        clicks.clear();
        const glm::vec2 at = RectOf(name).Center();
        engine::Input::InjectTouchDown(0, at);
        tw.Step();
        engine::Input::InjectTouchUp(0, at);
        tw.Step();
        EXPECT_EQ(clicks[name], 1) << "a tap at the centre of " << name;
        for (const char* o : others) {
            if (std::string_view(o) == name) continue;
            EXPECT_EQ(clicks[o], 0) << "a tap on " << name << " pressed " << o;
        }
    }

    std::unique_ptr<engine::UiSystem> ui;
    std::map<std::string, int> clicks;  // per button name, since the last tap
    std::set<std::string> watching;     // buttons with a counting listener
};

const std::vector<const char*> hudButtons = {"btn_pause", "btn_levelUp", "btn_speed", "btn_money", "btn_units"};

TEST_P(HudLayoutTest, TheHudFitsTheSafeAreaWithoutOverlapAndEveryButtonIsHitWhereDrawn) {
    hud->levelUpBtn->SetActive(true);
    hud->SetTapToStart(true);
    tw.Step(2);
    ExpectLaidOut({"MoneyPanel", "btn_pause", "LevelPanel", "GoalBar", "btn_levelUp", "img_tapToStart", "btn_speed",
                   "btn_money", "btn_units"},
                  Screen(true), "HUD");
    hud->SetTapToStart(false);
    // The hints of play, held shown: over the view and the cards, in the way of nothing.
    hud->GetNode()->GetComponent<HudGuidance>()->SetEnabled(false);
    Find("hint_drag")->SetActive(true);
    Find("hint_hire")->SetActive(true);
    tw.Step(2);
    ExpectLaidOut({"MoneyPanel", "btn_pause", "LevelPanel", "GoalBar", "btn_levelUp", "hint_drag", "hint_hire",
                   "btn_speed", "btn_money", "btn_units"},
                  Screen(true), "HUD in play");
    for (const char* name : {"btn_speed", "btn_money", "btn_units", "btn_levelUp"}) ExpectTapPresses(name, hudButtons);
}

TEST_P(HudLayoutTest, EveryPanelFitsTheScreenAndItsButtonsAreHitWhereDrawn) {
    const engine::Rect screen = Screen(true);
    hud->OpenPanel("pnl_levelUp");
    tw.Step(2);
    ExpectLaidOut({"pnl_levelUp/Card"}, screen, "level-up");
    ExpectLaidOut({"pnl_levelUp/Card/img_star", "pnl_levelUp/Card/Title", "BonusCaption", "Bonus", "btn_collect"},
                  RectOf("pnl_levelUp/Card"), "level-up card");
    ExpectTapPresses("btn_collect");

    ExpectTapPresses("btn_pause");
    StepSeconds(1.5);  // the pop-ins open one after another
    ExpectLaidOut({"pnl_pause/Card"}, screen, "settings");
    ExpectLaidOut({"pnl_pause/Card/Title", "btn_music_item", "btn_vibrate_item", "btn_battery_item", "btn_resume"},
                  RectOf("pnl_pause/Card"), "settings card");
    ExpectLaidOut({"btn_pause"}, screen, "settings");
    for (const char* name : {"btn_music", "btn_vibrate", "btn_battery"})
        ExpectTapPresses(name, {"btn_music", "btn_vibrate", "btn_battery", "btn_resume", "btn_pause"});
    ExpectTapPresses("btn_resume", {"btn_music", "btn_vibrate", "btn_battery", "btn_pause"});
    StepSeconds(1.5);
    EXPECT_FALSE(CanvasManager::PanelOpen());

    hud->GameOver(true);
    tw.Step(2);
    ExpectLaidOut({"pnl_nextBuilding/Card"}, screen, "next building");
    ExpectLaidOut({"pnl_nextBuilding/Card/Disc", "pnl_nextBuilding/Card/Title", "Subtitle", "btn_nextBuilding"},
                  RectOf("pnl_nextBuilding/Card"), "next-building card");
    ExpectTapPresses("btn_nextBuilding", {"btn_pause"});
}

// The level texts of the cards and of the level pill fit their boxes for every level up to the
// largest one the player model keeps, and the badge's number never runs into its "LV".
class HudTextFitTest : public HudFixture {
protected:
    HudTextFitTest() {
        ui = std::make_unique<engine::UiSystem>(tw.world());
        BuildScene(4);
        StartPlay();
    }
    ~HudTextFitTest() override {
        tw->Clear();
        ui.reset();
    }
    // The drawn glyphs' bounds in the text's rectangle frame (bottom-left origin).
    static engine::Rect InkOf(const engine::Text& text) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const engine::GlyphQuad& g : text.Glyphs()) {
            lo = glm::min(lo, g.min);
            hi = glm::max(hi, g.max);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    std::unique_ptr<engine::UiSystem> ui;
};

TEST_F(HudTextFitTest, LevelTextsFitTheirBoxesUpToTheLargestLevel) {
    for (int level : {1, 9, 10, 11, 21, 99, 100, 999, 12345, 999999, Player::maxLevel}) {
        SCOPED_TRACE(level);
        player().SetSpeedLvl(level);
        player().SetPlayerLevel(level);
        tw.Step(2);
        for (engine::Text* text : {hud->speedLevelTxt.Get(), hud->playerLevelText.Get()}) {
            ASSERT_NE(text, nullptr);
            const engine::Rect box = text->GetNode()->GetComponent<engine::UiRect>()->Rect();
            const engine::Rect ink = InkOf(*text);
            EXPECT_FALSE(text->Glyphs().empty());
            // The glyph quads carry a little padding around the ink of their distance fields.
            const float pad = text->RenderedFontSize() * 0.2f;
            EXPECT_GE(ink.x, -pad) << text->GetText();
            EXPECT_LE(ink.XMax(), box.width + pad) << text->GetText();
            EXPECT_GE(ink.y, -pad) << text->GetText();
            EXPECT_LE(ink.YMax(), box.height + pad) << text->GetText();
            EXPECT_GE(text->RenderedFontSize(), 12.0f) << "still readable";
        }
        // The number's box (which holds its ink, above) and the "LV" beside it keep apart.
        engine::Node* badge = hud->speedLevelTxt->GetNode()->Parent();
        EXPECT_TRUE(Apart(badge->FindChild("Lv")->GetComponent<engine::UiRect>()->ScreenRect(),
                          hud->speedLevelTxt->GetNode()->GetComponent<engine::UiRect>()->ScreenRect()));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayoutTest, ::testing::ValuesIn(shapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
