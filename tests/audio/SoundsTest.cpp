// The game's sounds as made by content: the music is a long piece that varies from bar to bar, loud
// enough to hear and never clipped, and it fades out before it starts over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "audio/AudioManager.h"
#include "content/BuildingBuilder.h"
#include "content/Sounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/Level.h"
#include "support/TempPrefs.h"
#include "support/TestWorld.h"
#include "ui/HudFixture.h"

namespace {

double Rms(std::span<const std::int16_t> s) {
    double sum = 0.0;
    for (std::int16_t v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size())) / 32767.0;
}

TEST(SoundsTest, TheMusicIsALongVaryingPieceThatLoopsWithoutASeam) {
    auto music = Sounds::MainMenuMusic();
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->Streams());
    EXPECT_GE(music->Length(), 60.0);
    const std::span<const std::int16_t> all = music->Samples();
    const std::size_t perBar = all.size() / 32;
    int clipped = 0;
    for (std::int16_t v : all) clipped += std::abs(static_cast<int>(v)) >= 32767;
    EXPECT_EQ(clipped, 0);
    for (int bar = 0; bar < 31; ++bar) {
        const double rms = Rms(all.subspan(bar * perBar, perBar));
        EXPECT_GT(rms, 0.02) << "bar " << bar;
        EXPECT_LT(rms, 0.5) << "bar " << bar;
    }
    // The same progression comes back in bars 0 and 16 (phrases 0 and 4) with another tune over it.
    double difference = 0.0;
    for (std::size_t i = 0; i < perBar; ++i) difference += std::abs(all[i] - all[16 * perBar + i]);
    EXPECT_GT(difference / static_cast<double>(perBar), 300.0);
    // The last tenth of a second is silent, so the loop joins its start without a click.
    EXPECT_LT(Rms(all.subspan(all.size() - perBar / 25)), 0.002);
}

// A paid floor clinks, as an effect (under the effects volume); it and the level-up chime sit below
// the music.
TEST(SoundsTest, APaidFloorClinksQuietlyUnderTheMusic) {
    hudtest::ResetGlobals();
    TempPrefs prefs;
    TestWorld tw;
    AudioManager* manager = nullptr;
    Level* level = nullptr;
    tw.Build([&](engine::World& w) {
        manager = BuildSounds(w);
        level = BuildBuilding(w, 0, nullptr);
    });
    ASSERT_TRUE(manager && level);
    AudioFile* coin = AudioManager::GetSfx(Sounds::coinName);
    AudioFile* chime = AudioManager::GetSfx(Sounds::levelUpName);
    AudioFile* music = AudioManager::GetMusic("mainmenu");
    ASSERT_TRUE(coin && chime && music);
    EXPECT_LT(coin->volume, music->volume);
    EXPECT_LT(chime->volume, music->volume);
    EXPECT_LT(coin->audioClip->Length(), 0.5);
    EXPECT_FALSE(coin->source->IsPlaying());
    Level::PaintSection section(0);
    level->onSectionFloorCompleted.Raise(section);
    EXPECT_TRUE(coin->source->IsPlaying());
    AudioManager::SetSfxVolume(0.5f);
    EXPECT_FLOAT_EQ(coin->source->Volume(), coin->volume * 0.5f);
    tw->Clear();
    hudtest::ResetGlobals();
}

}  // namespace
