/*
 * Maps the mixer's slot numbers to OpenAL sources and its clip indices to OpenAL buffers. Both
 * factories open a device and share CreateContext, which makes the context current and creates the
 * sources; the other AL calls act on that current context. AddClip must have uploaded a clip
 * before Start can play it, and Start and Update both send level, pan and pitch through Apply.
 * With a device OpenAL mixes by itself; in a recording, samples are produced only when EndFrame
 * asks for them, and go to the WAV writer.
 */
#include "platform/audio/openal_audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_clip.h"

namespace platform {
namespace {

// The extensions used here (ALC_SOFT_loopback, ALC_SOFT_pause_device, ALC_SOFT_HRTF), by
// their registered values: not every OpenAL ships AL/alext.h (Emscripten's does not).
constexpr ALCint kFormatChannels = 0x1990;
constexpr ALCint kFormatType = 0x1991;
constexpr ALCint kFloat = 0x1406;
constexpr ALCint kStereo = 0x1501;
constexpr ALCint kHrtf = 0x1992;
using LoopbackOpen = ALCdevice* (*)(const ALCchar*);
using RenderSamples = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
using DevicePause = void (*)(ALCdevice*);
// AL_SOFT_source_resampler.
constexpr ALenum kNumResamplers = 0x1210;
constexpr ALenum kDefaultResampler = 0x1211;
constexpr ALenum kSourceResampler = 0x1212;
constexpr ALenum kResamplerName = 0x1213;
using GetStringi = const ALchar* (*)(ALenum, ALsizei);

// The cheapest band-limited (sinc) resampler when OpenAL offers a choice: the clips are
// 22 kHz, and the default linear one leaves their mirror image above 11 kHz.
ALint SincResampler() {
  // -1 tells CreateContext to leave the sources' resampler alone, which differs from index 0, a
  // valid resampler.
  if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return -1;
  auto name = reinterpret_cast<GetStringi>(alGetProcAddress("alGetStringiSOFT"));
  if (!name) return -1;
  const ALint count = alGetInteger(kNumResamplers);
  for (ALint i = 0; i < count; ++i) {
    // The first name containing "Sinc" wins, so the choice depends on the order in which OpenAL
    // lists them; with no match its default index is returned.
    const ALchar* n = name(kResamplerName, i);
    if (n && std::strstr(n, "Sinc")) return i;
  }
  return alGetInteger(kDefaultResampler);
}

ALCdevice* Device(void* d) {
  return static_cast<ALCdevice*>(d);
}

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenDevice(int slots, std::string& error) {
  // The backend owns each handle as soon as it is stored, so every early return below lets the
  // destructor release whatever was opened so far.
  std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend());
  backend->device_ = alcOpenDevice(nullptr);
  if (!backend->device_) {
    error = "no sound device could be opened";
    return nullptr;
  }
  if (!backend->CreateContext(nullptr, slots, error)) return nullptr;
  // The device may mix at another rate than the 44100 default; a query that leaves 0 here keeps
  // that default.
  ALCint rate = 0;
  alcGetIntegerv(Device(backend->device_), ALC_FREQUENCY, 1, &rate);
  if (rate > 0) backend->sampleRate_ = rate;
  return backend;
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenRecording(
    int slots, const std::filesystem::path& wavPath, std::string& error) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "this OpenAL has no loopback device to record with";
    return nullptr;
  }
  auto open =
      reinterpret_cast<LoopbackOpen>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<RenderSamples>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) {
    error = "this OpenAL has no loopback device to record with";
    return nullptr;
  }
  std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend());
  backend->device_ = open(nullptr);
  if (!backend->device_) {
    error = "the loopback device could not be opened";
    return nullptr;
  }
  // Float, converted here: OpenAL dithers its 16-bit output, and silence must record as
  // zeros.
  const ALCint attributes[] = {kFormatChannels,      kStereo, kFormatType, kFloat, ALC_FREQUENCY,
                               backend->sampleRate_, kHrtf,   ALC_FALSE,   0};
  if (!backend->CreateContext(attributes, slots, error)) return nullptr;
  // The writer is created only once the context stands, so a failed OpenAL set-up never touches
  // the file. Its 2 channels must match kStereo above and the two values per frame that EndFrame
  // mixes.
  backend->writer_ = std::make_unique<WavWriter>(wavPath, backend->sampleRate_, 2);
  if (!backend->writer_->ok()) {
    error = wavPath.string() + ": the recording cannot be written";
    return nullptr;
  }
  // A non-null render_ also marks the backend as a recording: SetPaused and EndFrame both test it.
  backend->render_ = reinterpret_cast<void (*)(void*, void*, int)>(render);
  return backend;
}

bool OpenAlAudioBackend::CreateContext(const int* attributes, int slots, std::string& error) {
  context_ = alcCreateContext(Device(device_), attributes);
  if (!context_ || !alcMakeContextCurrent(static_cast<ALCcontext*>(context_))) {
    error = "the sound device refused a mixing context";
    return false;
  }
  // `Audio` works out attenuation and pan itself: sources sit around a fixed listener.
  alDistanceModel(AL_NONE);
  // A negative slot count becomes zero sources; the range checks in Start, Update and Stop then
  // ignore every slot.
  sources_.resize(static_cast<size_t>(std::max(slots, 0)));
  alGenSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  if (alGetError() != AL_NO_ERROR) {
    // alGenSources creates all the sources or none. Clearing the list keeps the destructor from
    // deleting names that were never created.
    sources_.clear();
    error = "the sound device has too few voices";
    return false;
  }
  const ALint resampler = SincResampler();
  for (ALuint source : sources_) {
    // Relative sources take their position from the listener, so the point set in Apply is the pan
    // itself.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    if (resampler >= 0) alSourcei(source, kSourceResampler, resampler);
  }
  alGetError();  // a resampler refused leaves the default one: nothing to report
  return true;
}

// The order matters. The context must be current for the AL calls; sources go before buffers,
// because OpenAL refuses to delete a buffer still attached to a source. The context is then
// released and destroyed, and the device closed last, as it cannot close while it still has a
// context.
OpenAlAudioBackend::~OpenAlAudioBackend() {
  if (writer_) writer_->Close();
  if (context_) {
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    if (!sources_.empty()) {
      alSourceStopv(static_cast<ALsizei>(sources_.size()), sources_.data());
      alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    }
    for (ALuint buffer : buffers_)
      if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_) alcCloseDevice(Device(device_));
}

void OpenAlAudioBackend::AddClip(int clipIndex, const AudioClip& clip) {
  if (clipIndex < 0) return;
  // The table grows to fit the index, and skipped entries hold 0, which Start takes as nothing to
  // play.
  if (static_cast<size_t>(clipIndex) >= buffers_.size())
    buffers_.resize(static_cast<size_t>(clipIndex) + 1, 0);
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // OpenAL copies the samples here, so the clip's own vector need not outlive the call.
  alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
               static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
  // A clip that OpenAL refuses is stored as 0: it stays silent, and the other clips are
  // unaffected.
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    buffer = 0;
  }
  buffers_[static_cast<size_t>(clipIndex)] = buffer;
}

void OpenAlAudioBackend::Apply(unsigned source, const VoiceMix& mix) {
  // Clamped before the square root below: a pan slightly beyond 1 would make its argument negative
  // and the position NaN. A pan of 0.6 gives the point (0.6, 0, -0.8), at distance 1.
  const float pan = std::clamp(mix.pan, -1.0f, 1.0f);
  // A point on the unit circle in front of the listener: OpenAL pans it by its angle.
  alSource3f(source, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
  alSourcef(source, AL_GAIN, std::clamp(mix.gain, 0.0f, 1.0f));
  alSourcef(source, AL_PITCH, std::clamp(mix.pitch, 0.25f, 4.0f));
}

void OpenAlAudioBackend::Start(int slot, int clipIndex, const VoiceMix& mix, bool loop) {
  if (slot < 0 || static_cast<size_t>(slot) >= sources_.size()) return;
  if (clipIndex < 0 || static_cast<size_t>(clipIndex) >= buffers_.size()) return;
  const ALuint buffer = buffers_[static_cast<size_t>(clipIndex)];
  if (!buffer) return;
  const ALuint source = sources_[static_cast<size_t>(slot)];
  // A source that is playing refuses a new buffer, so it is stopped first. The mix is applied
  // before the play call, so that the first samples already have the right level and pan.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  Apply(source, mix);
  alSourcePlay(source);
}

void OpenAlAudioBackend::Update(int slot, const VoiceMix& mix) {
  if (slot < 0 || static_cast<size_t>(slot) >= sources_.size()) return;
  Apply(sources_[static_cast<size_t>(slot)], mix);
}

void OpenAlAudioBackend::Stop(int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= sources_.size()) return;
  const ALuint source = sources_[static_cast<size_t>(slot)];
  alSourceStop(source);
  // Buffer 0 detaches the clip, so an idle source keeps no hold on it.
  alSourcei(source, AL_BUFFER, 0);
}

// The listener's gain scales every source, so at 0 the voices fall silent but keep running and
// return in place.
void OpenAlAudioBackend::SetMasterGain(float gain) {
  alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlAudioBackend::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // A recording keeps time with the game, which stops with it; a device stops its output.
  if (render_) return;
  if (alcIsExtensionPresent(Device(device_), "ALC_SOFT_pause_device")) {
    auto pause =
        reinterpret_cast<DevicePause>(alcGetProcAddress(Device(device_), "alcDevicePauseSOFT"));
    auto resume =
        reinterpret_cast<DevicePause>(alcGetProcAddress(Device(device_), "alcDeviceResumeSOFT"));
    // Both entry points must exist before either is used, so that a device paused this way can
    // also be resumed.
    if (pause && resume) {
      if (paused)
        pause(Device(device_));
      else
        resume(Device(device_));
      return;
    }
  }
  alcSuspendContext(static_cast<ALCcontext*>(context_));
  if (!paused) alcProcessContext(static_cast<ALCcontext*>(context_));
}

void OpenAlAudioBackend::EndFrame(double seconds) {
  if (!render_ || !writer_ || seconds <= 0.0) return;
  // Each frame's length comes from the running total, not from its own duration, so rounding never
  // piles up. At 44100 Hz, frames of 1/128 s (344.53 samples) mix 345, 344 and 345 samples: 1034
  // in all, where rounding each alone would give 1035.
  recordedSeconds_ += seconds;
  const auto target = static_cast<int64_t>(std::llround(recordedSeconds_ * sampleRate_));
  const int64_t frames = target - rendered_;
  // A frame too short to reach the next sample writes nothing, but its time stays in
  // recordedSeconds_ and is mixed later.
  if (frames <= 0) return;
  mixed_.resize(static_cast<size_t>(frames) * 2);
  block_.resize(mixed_.size());
  // Back to its own type (render_ only stores it: the header knows no OpenAL types).
  reinterpret_cast<RenderSamples>(render_)(Device(device_), mixed_.data(),
                                           static_cast<ALCsizei>(frames));
  // Loud voices can add up beyond 1, which would not fit 16 bits, so the mix is clipped first: 1.0
  // becomes 32767 and -1.0 becomes -32767.
  for (size_t i = 0; i < mixed_.size(); ++i)
    block_[i] = static_cast<int16_t>(std::lrint(std::clamp(mixed_[i], -1.0f, 1.0f) * 32767.0f));
  writer_->Write(block_.data(), frames);
  rendered_ = target;
}

}  // namespace platform
