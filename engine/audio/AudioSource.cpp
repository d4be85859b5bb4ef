// AudioSource: the OpenAL voice when there is one, the clock-timed state when there is none.
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

// OnDestroy may already have done both steps. A voice_ of 0 and a false registered_ then turn this
// second round into a no-op.
AudioSource::~AudioSource() {
    ReleaseVoice();  // before the clip goes: its buffer must not be attached when it is deleted
    Unregister();
}

// ---- settings ------------------------------------------------------------------------------------

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again returns before Stop, so a playing source carries on undisturbed.
    if (clip == clip_) return;
    Stop();
    if (voice_) {
        // The voice is kept only when neither the old nor the new clip is streamed; then just its
        // buffer is swapped. With a streamed clip on either side it is rebuilt, because
        // AcquireVoice makes the stream buffers and ReleaseVoice deletes them. Stop has to come
        // first: OpenAL refuses a new AL_BUFFER on a playing or paused source.
        ALuint buffer = clip && !clip->Streams() && !Streaming() ? clip->DeviceBuffer() : 0;
        if (!clip || buffer == 0)
            ReleaseVoice();  // made anew for the next clip on the next Play
        else
            alSourcei(voice_, AL_BUFFER, static_cast<ALint>(buffer));
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // std::clamp would let NaN through, so it is caught first and becomes silence.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, MaxPitch);
    if (voice_) alSourcef(voice_, AL_PITCH, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    // A streamed voice must not get AL_LOOPING: OpenAL would repeat the queue itself and never
    // report its buffers as processed, so Feed could not refill them. QueueChunk reads loop_
    // instead, so a change shows from the next chunk queued.
    if (voice_ && !Streaming()) alSourcei(voice_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyGain();
}

void AudioSource::ApplyGain() const {
    // Muting only sets the gain to 0. volume_ keeps its value, so unmuting brings the old level
    // back.
    if (voice_) alSourcef(voice_, AL_GAIN, mute_ ? 0.0f : volume_);
}

// ---- transport -----------------------------------------------------------------------------------

void AudioSource::Play() {
    if (!clip_) return WarnCannotPlay("it has no clip");
    if (!IsLive()) return WarnCannotPlay("it is disabled");
    // State and position are set before the voice is sought. If AcquireVoice fails, AdvanceClock
    // times the clip from exactly these values.
    state_ = State::Playing;
    position_ = 0.0;
    if (AcquireVoice()) {
        if (Streaming())
            StartStream(0.0);
        else
            alSourceRewind(voice_);
        // alSourcePlay on a paused voice would resume it. The rewind, or the fresh queue from
        // StartStream, makes it begin at the start.
        alSourcePlay(voice_);
    }
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    position_ = 0.0;
    if (voice_) alSourceStop(voice_);
}

void AudioSource::Pause() {
    if (voice_) {
        const int state = VoiceState();
        if (state == AL_PLAYING) {
            alSourcePause(voice_);
            state_ = State::Paused;
        } else if (state != AL_PAUSED) {
            // The voice reached its end by itself, which nothing had yet written to state_; a
            // finished source must not become a paused one.
            state_ = State::Stopped;
        }
        return;
    }
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (voice_) {
        const int state = VoiceState();
        if (state == AL_PAUSED) {
            alSourcePlay(voice_);
            state_ = State::Playing;
        }
        return;
    }
    if (state_ == State::Paused) state_ = State::Playing;
}

bool AudioSource::IsPlaying() const {
    // With a voice OpenAL is asked, because a clip can run out without state_ being updated.
    if (!voice_) return state_ == State::Playing;
    const int state = VoiceState();
    return state == AL_PLAYING;
}

bool AudioSource::IsPaused() const {
    if (!voice_) return state_ == State::Paused;
    const int state = VoiceState();
    return state == AL_PAUSED;
}

double AudioSource::Time() const {
    if (!clip_) return 0.0;
    // position_ counts clip frames, so dividing by the clip's own rate gives seconds: 22050 frames
    // at 44100 Hz are 0.5 s. The pitch does not enter here.
    if (!voice_) return position_ / clip_->SampleRate();
    const int state = VoiceState();
    if (state != AL_PLAYING && state != AL_PAUSED) return 0.0;
    return VoiceFrame() / clip_->SampleRate();
}

void AudioSource::SetTime(double seconds) {
    if (!clip_) return;
    double last = static_cast<double>(clip_->SampleFrames() - 1);
    // Seeks land on whole frames and no later than the last one. In a clip of 88200 frames at
    // 44100 Hz, 5 s becomes frame 88199; NaN becomes 0.
    double frames = std::isnan(seconds) ? 0.0 : std::clamp(std::floor(seconds * clip_->SampleRate()), 0.0, last);
    if (voice_) {
        const int state = VoiceState();
        if (state == AL_PLAYING || state == AL_PAUSED) {
            SeekVoice(frames);
            if (Streaming()) {  // its queue started over stopped
                alSourcePlay(voice_);
                // OpenAL pauses only a playing source, so the restarted stream is played first and
                // then paused at once.
                if (state == AL_PAUSED) alSourcePause(voice_);
            }
            position_ = frames;
        }
        return;
    }
    if (state_ != State::Stopped) position_ = frames;
}

// ---- the voice -----------------------------------------------------------------------------------

bool AudioSource::AcquireVoice() {
    if (voice_) return true;
    // A context generation of 0 means no context is open, so no OpenAL call may be made.
    if (!clip_ || AudioDevice::ContextGeneration() == 0) return false;
    const ALuint buffer = Streaming() ? 0 : clip_->DeviceBuffer();
    if (buffer == 0 && !Streaming()) return false;
    // Clears any earlier error, so that the check after alGenSources sees only the error of that
    // call.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        AudioDevice::Shared().ReportVoiceShortage();
        return false;
    }
    if (Streaming()) {
        alGenBuffers(streamBuffers, streamBuffer_);
        if (alGetError() != AL_NO_ERROR) {
            // Without its stream buffers the source is of no use. It is given back before voice_
            // is set, so the object stays in its voiceless state.
            alDeleteSources(1, &source);
            for (unsigned int& b : streamBuffer_) b = 0;
            return false;
        }
        queued_ = 0;
    }
    // A sound of the interface: at the listener, whatever the node's place.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // Relative to the listener, at distance zero and without rolloff, the sound is not weakened by
    // distance.
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(source, AL_PITCH, pitch_);
    alSourcei(source, AL_LOOPING, loop_ && !Streaming() ? AL_TRUE : AL_FALSE);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    voice_ = source;
    ApplyGain();
    return true;
}

void AudioSource::ReleaseVoice() {
    if (!voice_) return;
    // The source goes before its stream buffers, since OpenAL does not delete a buffer that is
    // still attached to a source.
    alDeleteSources(1, &voice_.Value());
    voice_ = 0;
    if (streamBuffer_[0]) alDeleteBuffers(streamBuffers, streamBuffer_);
    for (unsigned int& b : streamBuffer_) b = 0;
    queued_ = 0;
}

// ---- streaming -----------------------------------------------------------------------------------

void AudioSource::StartStream(double fromFrame) {
    // OpenAL accepts the empty buffer that clears the queue only on a source that is not playing
    // or paused, so the stop comes first.
    alSourceStop(voice_);
    alSourcei(voice_, AL_BUFFER, 0);  // drops the whole queue
    const auto frames = static_cast<std::size_t>(clip_->SampleFrames());
    streamNext_ = std::min(static_cast<std::size_t>(std::max(fromFrame, 0.0)), frames);
    streamBase_ = static_cast<double>(streamNext_);
    queued_ = 0;
    // Fills all the buffers in order. A clip shorter than the queue leaves the rest unqueued when
    // not looping, because QueueChunk returns at the end.
    for (unsigned int buffer : streamBuffer_) QueueChunk(buffer);
}

void AudioSource::QueueChunk(unsigned int buffer) {
    const auto frames = static_cast<std::size_t>(clip_->SampleFrames());
    if (streamNext_ >= frames) {
        if (!loop_) return;  // the end: the queue runs out and the voice stops
        streamNext_ %= frames;
    }
    // A looping chunk has full size and may run past the clip's end. With 10000 frames, the chunks
    // start at 0, 8192 and 16384 % 10000 = 6384. Without looping the second chunk has only 1808
    // frames and is the last.
    const std::size_t n = loop_ ? streamChunkFrames : std::min(streamChunkFrames, frames - streamNext_);
    chunk_.resize(n * static_cast<std::size_t>(clip_->Channels()));
    clip_->Read(streamNext_, chunk_, loop_);
    alBufferData(buffer, clip_->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, chunk_.data(),
                 static_cast<ALsizei>(chunk_.size() * sizeof(std::int16_t)), clip_->SampleRate());
    alSourceQueueBuffers(voice_, 1, &buffer);
    queuedFrames_[queued_++] = n;
    streamNext_ += n;
}

void AudioSource::Feed() {
    ALint processed = 0;
    alGetSourcei(voice_, AL_BUFFERS_PROCESSED, &processed);
    const double frames = clip_->SampleFrames();
    for (; processed > 0 && queued_ > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(voice_, 1, &buffer);
        // AL_SAMPLE_OFFSET counts from the oldest buffer still queued, so the base moves by
        // exactly the frames just unqueued. At frame 9000, base 0 plus offset 9000 becomes base
        // 8192 plus offset 808.
        streamBase_ += static_cast<double>(queuedFrames_[0]);
        if (streamBase_ >= frames) streamBase_ = loop_ ? std::fmod(streamBase_, frames) : frames;
        for (int i = 1; i < queued_; ++i) queuedFrames_[i - 1] = queuedFrames_[i];
        queued_--;
        QueueChunk(buffer);
    }
    // A voice that ran dry (a long stall between frames) picks up where its queue now starts.
    const int state = VoiceState();
    // The check on state_ keeps a voice halted by Stop silent. After the last chunk of an unlooped
    // clip queued_ is 0, so the finished clip is not started again.
    if (state == AL_STOPPED && queued_ > 0 && state_ == State::Playing) alSourcePlay(voice_);
}

double AudioSource::StreamTime() const {
    ALfloat offset = 0.0f;
    alGetSourcef(voice_, AL_SAMPLE_OFFSET, &offset);
    const double frames = clip_->SampleFrames();
    const double at = streamBase_ + offset;
    // The queue of a looping clip may cross the seam, so the sum is folded back into the clip;
    // otherwise it is held at the end.
    return at >= frames ? (loop_ ? std::fmod(at, frames) : frames) : at;
}

void AudioSource::Snapshot() {
    // A source that was stopped has nothing to carry over. Otherwise state_ and position_ are
    // brought up to date, so that Resume can later continue on a new voice.
    if (!voice_ || state_ == State::Stopped) return;
    const int state = VoiceState();
    if (state != AL_PLAYING && state != AL_PAUSED) {
        state_ = State::Stopped;
        position_ = 0.0;
        return;
    }
    state_ = state == AL_PLAYING ? State::Playing : State::Paused;
    position_ = VoiceFrame();
}

int AudioSource::VoiceState() const {
    ALint state = AL_STOPPED;
    alGetSourcei(voice_, AL_SOURCE_STATE, &state);
    return state;
}

double AudioSource::VoiceFrame() const {
    if (Streaming()) return StreamTime();
    ALfloat offset = 0.0f;
    alGetSourcef(voice_, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

void AudioSource::SeekVoice(double frame) {
    if (Streaming())
        StartStream(frame);
    else
        alSourcef(voice_, AL_SAMPLE_OFFSET, static_cast<ALfloat>(frame));
}

void AudioSource::Resume() {
    if (state_ == State::Stopped || !AcquireVoice()) return;
    // The seek precedes the play: OpenAL keeps an offset set on a source that is not playing and
    // applies it when play begins.
    SeekVoice(position_);
    alSourcePlay(voice_);
    if (state_ == State::Paused) alSourcePause(voice_);
}

void AudioSource::AdvanceClock(std::size_t frames, int outputRate) {
    // A streamed voice depends on this regular call for its refills; the clock below is for
    // voiceless sources only.
    if (voice_ && Streaming()) Feed();
    if (voice_ || state_ != State::Playing || !clip_) return;
    // Output frames are converted to clip frames: 800 frames at 48000 Hz, a 24000 Hz clip and
    // pitch 2 advance it by 800 * 2 * 24000 / 48000 = 800.
    position_ += static_cast<double>(frames) * pitch_ * clip_->SampleRate() / outputRate;
    const double length = clip_->SampleFrames();
    if (position_ < length) return;
    if (loop_) {
        // The overshoot is kept, so the loop stays in time: position 1100 in a clip of 1000 frames
        // becomes 100.
        position_ = std::fmod(position_, length);
    } else {
        state_ = State::Stopped;
        position_ = 0.0;
    }
}

void AudioSource::Unregister() {
    if (!registered_) return;
    registered_ = false;
    AudioDevice::Shared().Unregister(this);
}

void AudioSource::WarnCannotPlay(const char* why) const {
    std::string where = GetNode() ? GetNode()->Path() : std::string("?");
    Log::Warning("[AUDIO] The audio source on \"" + where + "\" cannot play: " + why + ".");
}

// ---- engine callbacks ----------------------------------------------------------------------------

void AudioSource::Awake() {
    AudioDevice::Shared().Register(this, GetWorld());
    registered_ = true;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    ReleaseVoice();
    Unregister();
}

void AudioSource::Describe(nlohmann::json& out) const {
    out["clip"] = clip_ ? nlohmann::json(clip_->Name()) : nlohmann::json(nullptr);
    out["volume"] = volume_;
    out["pitch"] = pitch_;
    out["loop"] = loop_;
    out["mute"] = mute_;
    out["playing"] = IsPlaying();
    out["time"] = Time();
}

}  // namespace engine
