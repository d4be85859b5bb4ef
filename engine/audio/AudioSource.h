// AudioSource: plays one clip on its node — volume, pitch, looping, mute, play, stop, pause, unpause —
// through the process's AudioDevice. Owned by its node; its OpenAL source is made on the first Play
// and released on destroy. Disabling the component or its node stops it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioDevice;

class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr float MaxPitch = 10.0f;

    // Without an OpenAL source (no device, no free voice) a source is timed by the frame clock alone:
    // it still reports playing and its time, silently.
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);  // a different clip stops the source
    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);  // playback speed factor, clamped to 0..MaxPitch
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return playOnAwake_; }  // plays whenever the component is enabled; default off
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute);  // silences without stopping

    // Plays the clip from its start, also when it was playing or paused. Needs a clip and an enabled
    // component on an active node (otherwise an "[AUDIO] " warning and nothing happens).
    void Play();
    void Stop();     // back to the start
    void Pause();    // keeps the position; only a playing source pauses
    void UnPause();  // resumes a paused source where it was
    // True while the clip is playing: not when paused, stopped, or finished (a clip without looping
    // finishes after its length divided by the pitch).
    bool IsPlaying() const;
    bool IsPaused() const;
    double Time() const;           // playback position in the clip, seconds; 0 when stopped
    void SetTime(double seconds);  // seeks a playing or paused source; clamped into the clip

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(nlohmann::json& out) const override;

private:
    friend class AudioDevice;
    enum class State : std::uint8_t { Stopped, Playing, Paused };

    bool AcquireVoice();
    void ReleaseVoice();
    void Snapshot();               // the voice's state and position into state_ and position_
    int VoiceState() const;        // OpenAL's state of the voice (AL_PLAYING, AL_PAUSED, ...)
    double VoiceFrame() const;     // where the voice plays in the clip, in sample frames
    void SeekVoice(double frame);  // a streamed voice starts its queue there anew, stopped
    void Resume();                 // after the device opened: a playing or paused source carries on there
    void AdvanceClock(std::size_t frames, int outputRate);  // the clock-timed path, without a voice
    // A streamed clip's voice plays a short queue of chunks, refilled as they finish.
    bool Streaming() const { return clip_ && clip_->Streams(); }
    void StartStream(double fromFrame);
    void QueueChunk(unsigned int buffer);
    void Feed();
    double StreamTime() const;  // clip frames
    void Unregister();
    void ApplyGain() const;
    void WarnCannotPlay(const char* why) const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool mute_ = false;

    engine::Fresh<unsigned int> voice_{0};        // OpenAL source name, 0 when none
    engine::Fresh<State> state_{State::Stopped};  // authoritative without a voice; a snapshot with one
    engine::Fresh<double> position_{0.0};         // in clip sample frames
    engine::Fresh<bool> registered_{false};
    engine::Fresh<World*> world_{nullptr};  // the world the device counts this source in
    static constexpr int streamBuffers = 4;
    static constexpr std::size_t streamChunkFrames = 8192;
    unsigned int streamBuffer_[streamBuffers] = {};
    std::size_t queuedFrames_[streamBuffers] = {};  // per queued chunk, oldest first
    int queued_ = 0;
    double streamBase_ = 0.0;     // clip frame where the oldest queued chunk starts
    std::size_t streamNext_ = 0;  // clip frame where the next chunk starts
    std::vector<std::int16_t> chunk_;
    engine::Fresh<std::size_t> deviceIndex_{0};
};

}  // namespace engine
