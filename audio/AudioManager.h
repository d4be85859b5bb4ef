// AudioManager: plays the game's named music and sound effects, one audio source per entry, with a
// volume per list, a short lowering of one music and fades. One manager for the whole run: the first
// to wake survives scene loads, later copies remove themselves, and play requests made before it
// wakes wait in a queue. Reached through the class-level operations.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "audio/AudioFile.h"
#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "kit/DisplayWithoutEdit.h"

class AudioManager : public engine::ComponentOf<AudioManager> {
public:
    AudioManager() = default;
    // A copy takes the designer lists; the run-time state starts afresh.

    // Designer-set.
    std::vector<AudioFile> musicFiles;
    std::vector<AudioFile> sfxFiles;

    // ---- class-level operations (on the one manager) ----
    static AudioManager* instance();  // empty until the first manager wakes

    // Plays from the start (also when playing). Before any manager exists the request is queued and
    // carried out on its wake, and the result is none. pitchVariation: pitch 1 +- 0.08 at random.
    static AudioFile* PlayMusic(const std::string& name, bool pitchVariation = false);
    static AudioFile* PlaySfx(const std::string& name, bool pitchVariation = false);
    // Source volume = entry volume x v, for every entry of the list.
    static void SetMusicVolume(float v);
    static void SetSfxVolume(float v);
    static AudioFile* GetMusic(const std::string& name);
    static AudioFile* GetSfx(const std::string& name);
    static void StopMusic(const std::string& name);
    static void StopSfx(const std::string& name);
    static void StopAllMusic();
    static bool MusicIsPlaying(const std::string& name);
    static void PauseMusic(const std::string& name);
    static void UnPauseMusic(const std::string& name);
    // A third of the volume for _duration seconds of game time; ignored while one music is lowered.
    static void LowerVolume(const std::string& name, float _duration);
    static void FadeOut(const std::string& name, float duration);
    static void FadeIn(const std::string& name, float targetVolume, float duration);

    // Requests waiting for the first manager (tests and diagnostics).
    static std::size_t QueuedRequests();
    // Forgets the manager and drops queued requests (between tests).
    static void ResetForTests();

    // ---- the manager object ----
    void SetVolume(std::vector<AudioFile>& af, float v);
    engine::Routine IFadeOut(std::string name, float duration);
    engine::Routine IFadeIn(std::string name, float targetVolume, float duration);

    // The factor last given to each list (1 until set); a restored lowering uses the music's.
    float MusicVolumeFactor() const { return musicVolumeFactor; }
    float SfxVolumeFactor() const { return sfxVolumeFactor; }
    bool IsLowered() const { return isLowered; }
    bool IsFadingIn() const { return fadeIn; }
    bool IsFadingOut() const { return fadeOut; }

    void Awake() override;
    void Update() override;
    void Describe(nlohmann::json& out) const override;

private:
    using Request = std::function<void(AudioManager&)>;
    static std::deque<Request>& play();

    AudioFile* Play(std::vector<AudioFile>& am, const std::string& name, bool pitchVariation);
    // The first entry of the list with that name; none, with the not-found error, otherwise.
    static AudioFile* Find(std::vector<AudioFile>& list, const std::string& name);
    void ResetVol();
    static void AddSource(engine::Node* node, AudioFile& file);

    engine::Fresh<double> timeToReset{0.0};  // game time, seconds
    engine::Fresh<bool> timerIsSet{false};
    engine::Fresh<std::string> tmpName;
    engine::Fresh<float> tmpVol{0.0f};
    engine::Fresh<bool> isLowered{false};
    engine::Fresh<bool> fadeIn{false};
    engine::Fresh<bool> fadeOut{false};
    engine::Fresh<std::string> fadeInUsedString;
    engine::Fresh<std::string> fadeOutUsedString;
    engine::Fresh<DisplayWithoutEdit<float>> musicVolumeFactor{1.0f};  // kept up to date by SetMusicVolume
    engine::Fresh<DisplayWithoutEdit<float>> sfxVolumeFactor{1.0f};    // kept up to date by SetSfxVolume
};
