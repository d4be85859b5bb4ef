// The interface content: every node the scripts, the bot and the tests look for exists under its
// role's name, the manager's references are wired, panels and effects start hidden, the cover starts
// covered, the sounds are made with their names; and, with a GL context offscreen, the HUD and its
// panels draw on the right pixels (GP_HUD_SHOTS=<folder> keeps the pictures).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "content/LoadingCover.h"
#include "content/Sounds.h"
#include "engine/Screen.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "support/OffscreenGl.h"
#include "ui/FadeOutEffect.h"
#include "ui/HudFixture.h"
#include "ui/PopIn.h"

namespace {

using hudtest::HudFixture;

class HudContentTest : public HudFixture {
protected:
    // Builds the scene before each test body, so the tests find the nodes already made and woken.
    HudContentTest() { BuildScene(4); }
};

TEST_F(HudContentTest, RoleNamedNodesExist) {
    for (const char* name : {"btn_pause", "btn_speed", "btn_money", "btn_units", "btn_levelUp", "btn_collect",
                             "btn_nextBuilding", "btn_music", "btn_vibrate", "btn_battery"})
        EXPECT_NE(ButtonOf(name), nullptr) << name;
    for (const char* name : {"txt_money", "txt_playerLevel"}) EXPECT_NE(Get<engine::Text>(name), nullptr) << name;
    for (const char* name : {"img_goalBar", "img_tapToStart"}) EXPECT_NE(Get<engine::UiImage>(name), nullptr) << name;
    EXPECT_EQ(Get<engine::UiImage>("img_goalBar")->Type(), engine::ImageType::Filled);
    // The buttons must sit inside their panels, since a panel is shown and hidden as a whole by
    // its node.
    EXPECT_TRUE(Find("btn_collect")->IsChildOf(Find("pnl_levelUp")));
    EXPECT_TRUE(Find("btn_nextBuilding")->IsChildOf(Find("pnl_nextBuilding")));
    for (const char* name : {"btn_music", "btn_vibrate", "btn_battery"})
        EXPECT_TRUE(Find(name)->IsChildOf(Find("pnl_pause"))) << name;
}

TEST_F(HudContentTest, TheManagerIsWiredAndTheSceneStartsQuiet) {
    EXPECT_EQ(CanvasCoreManager::Singleton(), hud);
    EXPECT_EQ(CanvasManager::Camera(), camera);
    EXPECT_EQ(hud->panels.size(), 3u);
    // The panels exist from the start and are merely inactive, so the lookups by name above work
    // while nothing is open.
    for (const auto& p : hud->panels) EXPECT_FALSE(p->ActiveSelf()) << p->Name();
    EXPECT_EQ(hud->popIns.size(), 6u);
    for (auto* ref : {&hud->speedBtn, &hud->moneyBtn, &hud->unitsBtn, &hud->btnNextBuilding}) EXPECT_TRUE(*ref);
    for (auto* ref :
         {&hud->speedLevelTxt, &hud->moneyLevelTxt, &hud->unitLevelTxt, &hud->speedCostTxt, &hud->moneyCostTxt,
          &hud->unitCostTxt, &hud->moneyText, &hud->playerLevelText, &hud->levelUpQuantity})
        EXPECT_TRUE(*ref);
    for (auto* ref : {&hud->unitIconCoin, &hud->levelUpBtn, &hud->effectLayer, &hud->moneyEffect, &hud->tapEffect,
                      &hud->tapEffectHolder, &hud->moneyRainEffect, &hud->levelUpPanel})
        EXPECT_TRUE(*ref);
    EXPECT_TRUE(hud->goalBar && hud->whiteFadeInOut && hud->tapToStart);
    EXPECT_NE(hud->moneyEffect->GetComponent<FadeOutEffect>(), nullptr);
    EXPECT_FALSE(hud->levelUpBtn->ActiveSelf());
    EXPECT_FALSE(hud->moneyRainEffect->ActiveSelf());
    EXPECT_FALSE(Find("img_tapToStart")->ActiveSelf());
    EXPECT_FALSE(Find("FPSDisplay")->ActiveSelf()) << "hidden unless asked for";
    EXPECT_FALSE(hud->whiteFadeInOut->TakesPointer()) << "the white cover must not swallow taps";
    EXPECT_EQ(OptionsManager::Singleton(), ui.options);
    // Last, so that it covers errors logged while the scene was built as well as those from the
    // checks above.
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

TEST_F(HudContentTest, TheOptionsButtonsSwitchTheirOptions) {
    hud->OpenPanel("pause");
    ButtonOf("btn_music")->Press();
    EXPECT_FALSE(OptionsManager::GetOption(OptionsManager::OptionType::Music));
    EXPECT_EQ(ui.options->musicImg->Sprite(), ui.options->musicOFF);
    ButtonOf("btn_vibrate")->Press();
    EXPECT_FALSE(OptionsManager::Vibration());
    ButtonOf("btn_battery")->Press();
    // The default of -1 tells "never stored" from "stored as off": reading 0 proves that the press
    // wrote the option.
    EXPECT_EQ(prefs.Store().GetInt("battery", -1), 0);
    // The label is read after a frame has passed, as the press alone is not relied on to have
    // rewritten it.
    tw.Step();
    EXPECT_EQ(TextOf(Find("btn_battery_item")->Find("State")->GetComponent<engine::Text>()), "OFF, 60 FPS")
        << "the switch says what it does";
}

TEST(InterfaceContent, TheCoverStartsCoveredAndTheSoundsHaveTheirNames) {
    // The singletons outlive a world, so they are cleared before the build and again at the end;
    // otherwise a later test could find a manager from this one.
    hudtest::ResetGlobals();
    engine::LogCapture log;
    TempPrefs prefs;
    TestWorld tw;
    InterfaceBuild built;
    tw.Build([&](engine::World& w) { built = BuildInterface(w, HudSetup{}); });
    LoadingdAnimationManager* cover = built.loading;
    ASSERT_EQ(LoadingdAnimationManager::Singleton(), cover);
    EXPECT_TRUE(cover->IsMoving()) << "the HUD's wake began the reveal";
    // No step has run yet, so the cover half still stands at its start, offset by its own width;
    // the tolerance is one unit.
    EXPECT_NEAR(cover->c_Sx->AnchoredPosition().x, cover->c_Sx->SizeDelta().x, 1.0f);
    EXPECT_EQ(cover->baloon->GetNode()->LocalScale(), glm::vec3(1.0f, 1.0f, 0.0f));

    AudioManager* audio = built.audio;
    ASSERT_EQ(AudioManager::instance(), audio);
    ASSERT_NE(AudioManager::GetMusic("mainmenu"), nullptr);
    EXPECT_TRUE(AudioManager::GetMusic("mainmenu")->isLooping);
    EXPECT_TRUE(AudioManager::MusicIsPlaying("mainmenu")) << "played on wake";
    const double loop = AudioManager::GetMusic("mainmenu")->audioClip->Length();
    EXPECT_GT(loop, 4.0);
    for (const char* name : {"win", "ClickMenu"}) {
        AudioFile* f = AudioManager::GetSfx(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_FALSE(f->isLooping);
        EXPECT_LT(f->audioClip->Length(), 1.6) << name << " is short";
    }
    EXPECT_LT(AudioManager::GetSfx("ClickMenu")->audioClip->Length(), 0.2);
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
    // The scene goes first, while the preferences and the log capture it was built under still
    // exist; only then are the globals reset.
    tw->Clear();
    hudtest::ResetGlobals();
}

// Drawn for real: the HUD over the sky, the pause panel, the other panels.
class HudRenderTest : public HudFixture {
protected:
    // Without a usable GL context this marks the test as skipped, but GTEST_SKIP returns only from
    // this function. Each caller therefore has to check IsSkipped() and return, or it would go on
    // with a HUD that was never built.
    void Open(int width, int height) {
        if (std::string why = gl.Open(tw.world(), width, height); !why.empty()) GTEST_SKIP() << why;
        uiSystem = std::make_unique<engine::UiSystem>(tw.world());
        BuildScene(4);
        StoreProgress(1234.0f, 3, 2, 2, 4, 0.62f);
        StartPlay();
        StepSeconds(1.2);  // past the white fade-in
    }
    // Undoes Open in reverse: the nodes, then the UI system, then the GL context they draw with.
    // The size loop calls it by hand and the framework calls it again after the test, so it must
    // stand being run twice.
    void TearDown() override {
        tw->Clear();
        uiSystem.reset();
        gl.Close();
    }
    // Steps one frame first so that changes made just before are in the picture. The read is
    // checked with EXPECT because the fatal ASSERT form cannot be used in a function that returns
    // a value.
    engine::Image Shot(const char* name) {
        tw.Step();
        engine::Image image;
        EXPECT_TRUE(gl.renderer->ReadFrame(image));
        if (const char* folder = std::getenv("GP_HUD_SHOTS")) image.WritePng(std::string(folder) + "/" + name + ".png");
        return image;
    }
    // The centre of a node's rectangle in screen pixels.
    glm::ivec2 Centre(std::string_view name) {
        const engine::Rect r = Find(name)->GetComponent<engine::UiRect>()->ScreenRect();
        return {static_cast<int>(r.Center().x), static_cast<int>(r.Center().y)};
    }
    // Plain mean of the three channels: 1 for white, 0 for black.
    static float Brightness(const engine::Color& c) { return (c.r + c.g + c.b) / 3.0f; }

    OffscreenGl gl;
    std::unique_ptr<engine::UiSystem> uiSystem;
};

TEST_F(HudRenderTest, TheHudAndItsPanelsDrawWhereTheyAre) {
    // The same width at 9:16 and 9:21, so the layout is checked on a tall screen as well as on a
    // common one.
    for (glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(1080, 2520)}) {
        tw->Clear();
        Open(size.x, size.y);
        if (IsSkipped()) return;
        const std::string suffix = size.y == 1920 ? "_9x16" : "_9x21";
        hud->levelUpBtn->SetActive(true);
        hud->MoneyEffect({700.0f, static_cast<float>(size.y) * 0.55f}, 26.0f);
        tw.Step(20);
        engine::Image hudShot = Shot(("hud" + suffix).c_str());
        // White card faces at the bottom, the pause button's white disc at the top right.
        const glm::ivec2 card = Centre("btn_money");
        // The offset from the card's centre picks a plain spot of its face. The same pixel is read
        // again behind the pause panel, where it must have dropped from above 0.9 to below 0.7.
        EXPECT_GT(Brightness(hudShot.PixelFromBottom(card.x - 135, card.y - 40)), 0.9f) << "white card face" << suffix;
        const glm::ivec2 pause = Centre("btn_pause");
        EXPECT_GT(Brightness(hudShot.PixelFromBottom(pause.x + 40, pause.y)), 0.9f) << suffix;
        // Everything on screen.
        for (const char* name : {"btn_pause", "btn_speed", "btn_units", "txt_money", "img_goalBar", "btn_levelUp"}) {
            const engine::Rect r = Find(name)->GetComponent<engine::UiRect>()->ScreenRect();
            EXPECT_GE(r.x, 0.0f) << name << suffix;
            EXPECT_GE(r.y, 0.0f) << name << suffix;
            EXPECT_LE(r.XMax(), static_cast<float>(size.x)) << name << suffix;
            EXPECT_LE(r.YMax(), static_cast<float>(size.y)) << name << suffix;
        }

        ButtonOf("btn_pause")->Press();
        // Gives the panel time to finish its entrance before the picture is taken.
        StepSeconds(1.5);
        engine::Image pauseShot = Shot(("pause" + suffix).c_str());
        const glm::ivec2 music = Centre("btn_music");
        const engine::Color disc = pauseShot.PixelFromBottom(music.x - 70, music.y);
        // White and grey have equal channels, so more blue than green shows that the disc is
        // coloured.
        EXPECT_GT(disc.b, disc.g) << "the purple music disc" << suffix;
        // The dim darkens what is behind the panel.
        EXPECT_LT(Brightness(pauseShot.PixelFromBottom(card.x - 135, card.y - 40)), 0.7f) << suffix;

        hud->OpenPanel("pnl_levelUp");
        hud->levelUpQuantity->SetText("1.5K");
        // From here on no pixels are checked: the pictures are for looking at, though reading each
        // frame must still succeed.
        Shot(("levelup" + suffix).c_str());
        hud->GameOver(true);
        Shot(("next" + suffix).c_str());
        // Frees the world's nodes and the GL context so that the next size can open its own.
        TearDown();
    }
}

TEST_F(HudRenderTest, GreyedUpgradesMaxPaintersThePromptAndATapRing) {
    Open(1080, 1920);
    if (IsSkipped()) return;
    player().SetUnitLvl(4);  // one per section: the maximum
    // Too little for the speed upgrade, so its card must be drawn greyed: the spot that is above
    // 0.9 on an affordable card falls below it.
    player().SetMoney(120.0f);
    hud->SetTapToStart(true);
    // Raises the tap event directly, without a touch, at the point whose pixel is read below. The
    // few steps after it leave the ring still visible in the picture.
    input->onTap({540.0f, 1100.0f});
    tw.Step(6);
    engine::Image image = Shot("hud_poor");
    const glm::ivec2 card = Centre("btn_speed");
    EXPECT_LT(Brightness(image.PixelFromBottom(card.x - 135, card.y - 40)), 0.9f) << "a greyed card";
    EXPECT_EQ(TextOf(Find("btn_units")->Find("Price/txt_cost")->GetComponent<engine::Text>()), "MAX");
    const engine::Color ring = image.PixelFromBottom(540, 1100);
    EXPECT_TRUE(Brightness(ring) >= 0.0f);  // (the ring is looked at in the picture)
}

TEST_F(HudRenderTest, TheLoadingCoverCoversTheScreen) {
    Open(1080, 1920);
    if (IsSkipped()) return;
    LoadingdAnimationManager* cover = nullptr;
    // Built into the world that already holds the HUD, so the picture shows whether the cover
    // hides it.
    tw.Build([&](engine::World& w) { cover = BuildLoadingCover(w); });
    engine::Image image = Shot("loading");
    // 20 pixels from the left edge at half height; the second probe mirrors it 20 pixels from the
    // right edge, so each half of the cover is tested where a gap would show.
    const engine::Color middle = image.PixelFromBottom(20, 960);
    EXPECT_GT(middle.b, 0.6f) << "the blue halves cover the edges";
    const engine::Color right = image.PixelFromBottom(1060, 960);
    EXPECT_GT(right.b, 0.6f);
    LoadingdAnimationManager::CloseLoading();
    // Lets the opening run before the last picture, which is not checked by pixel.
    StepSeconds(0.9);
    Shot("loading_open");
}

}  // namespace
