/*
 * Mixes sounds and music for one world by keeping a table of voices and telling a backend what to
 * start, update and stop. A voice's index in voices_ is also its slot number in the backend: the
 * first voiceLimit_ slots serve Play, the ones after them serve music, and an id of 0 marks a free
 * slot. Play and PlayMusic fill slots, OnAfterLateUpdate re-mixes positional voices against the
 * listener, and OnEndOfFrame runs fades and frees voices whose time is up. Voice lifetimes are
 * counted here from clip length and pitch, not reported by the backend.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/core/debug_log.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

// Bounds recent_: Play drops the oldest entry once there are more than this.
constexpr size_t kRecentStarts = 64;

// Clips read once per process: every world of a test run shares them.
bool LoadCached(const std::filesystem::path& path, AudioClip& clip, std::string& error) {
  // The lock is held through the file read, so two threads asking for the same path cannot both
  // load it. Failures are not cached, so a later call tries the file again.
  static std::mutex mutex;
  static std::map<std::string, AudioClip> cache;
  const std::lock_guard<std::mutex> lock(mutex);
  const std::string key = path.string();
  if (auto it = cache.find(key); it != cache.end()) {
    clip = it->second;
    return true;
  }
  if (!LoadWavClip(path, clip, error)) return false;
  cache.emplace(key, clip);
  return true;
}

}  // namespace

// Starting with the null backend means backend_ can be called without a null check.
Audio::Audio(World& world) : world_(world), backend_(std::make_unique<NullAudioBackend>()) {
  voices_.resize(static_cast<size_t>(voiceLimit_ + kMusicSlots));
}

Audio::~Audio() = default;

// Voices do not carry over: StopAll must run while the old backend is still in place to hear the
// stops. The new one is then given the clips under their existing indexes, along with the current
// mute and pause state.
void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  StopAll();
  backend_ = std::move(backend);
  hearsUpdates_ = backend_->hearsUpdates();
  for (size_t i = 0; i < clips_.size(); ++i)
    backend_->AddClip(static_cast<int>(i), clips_[i]);
  backend_->SetMasterGain(muted_ ? 0.0f : 1.0f);
  backend_->SetPaused(paused_);
}

void Audio::SetVoiceLimit(int voices) {
  // Music slots are numbered from voiceLimit_, so changing the limit moves them; everything is
  // stopped under the old numbering first.
  StopAll();
  voiceLimit_ = std::max(voices, 1);
  voices_.assign(static_cast<size_t>(voiceLimit_ + kMusicSlots), Voice{});
}

bool Audio::LoadClip(const std::string& name, const std::filesystem::path& path,
                     std::string& error) {
  AudioClip clip;
  if (!LoadCached(path, clip, error)) return false;
  clip.name = name;
  // Reloading a name keeps its index, because voices and the backend refer to clips by index.
  int index = FindClip(name);
  if (index < 0) {
    index = static_cast<int>(clips_.size());
    clips_.push_back(std::move(clip));
    clipIndex_[name] = index;
  } else {
    clips_[static_cast<size_t>(index)] = std::move(clip);
  }
  backend_->AddClip(index, clips_[static_cast<size_t>(index)]);
  if (!pendingMusic_.empty() && pendingMusic_ == name) {
    // PlayMusic clears pendingMusic_ before it reads its argument, so it needs a copy rather than
    // a view of that string.
    const std::string music = pendingMusic_;
    PlayMusic(music, pendingFade_, pendingVolume_);
  }
  return true;
}

int Audio::LoadClipsIn(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".wav") files.push_back(entry.path());
  if (ec) {
    DebugLog::LogWarning("Audio: no sounds in " + folder.string() + " (" + ec.message() + ")");
    return 0;
  }
  // Directory order is unspecified; sorting gives the same files the same clip indexes on each
  // run.
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const auto& file : files) {
    std::string error;
    // The clip is named after the file without its extension, so step.wav becomes "step". A file
    // that fails is logged and the rest still load.
    if (LoadClip(file.stem().string(), file, error))
      ++loaded;
    else
      DebugLog::LogWarning("Audio: " + error);
  }
  return loaded;
}

int Audio::FindClip(std::string_view name) const {
  const auto it = clipIndex_.find(std::string(name));
  return it == clipIndex_.end() ? -1 : it->second;
}

bool Audio::HasClip(std::string_view name) const {
  return FindClip(name) >= 0;
}

float Audio::ClipSeconds(std::string_view name) const {
  const int index = FindClip(name);
  return index < 0 ? 0.0f : clips_[static_cast<size_t>(index)].seconds();
}

float Audio::NextJitter() {
  // xorshift32: the mixer's own sequence, in [-1, 1].
  jitterState_ ^= jitterState_ << 13;
  jitterState_ ^= jitterState_ >> 17;
  jitterState_ ^= jitterState_ << 5;
  // The remainder runs from 0 to 20000, so 0 gives -1, 10000 gives 0 and 20000 gives 1.
  return static_cast<float>(jitterState_ % 20001u) / 10000.0f - 1.0f;
}

// Returns the first free slot, or else steals the voice with the lowest priority, the oldest among
// equals. With voices at priorities 5 and 3, a newcomer at 3 replaces the 3, while one at 2 gets
// -1. Music slots are not searched.
int Audio::TakeSlot(int priority) {
  int victim = -1;
  for (int i = 0; i < voiceLimit_; ++i) {
    const Voice& v = voices_[static_cast<size_t>(i)];
    if (v.id == 0) return i;
    const Voice* best = victim < 0 ? nullptr : &voices_[static_cast<size_t>(victim)];
    if (!best || v.params.priority < best->params.priority ||
        (v.params.priority == best->params.priority && v.order < best->order))
      victim = i;
  }
  if (victim < 0 || voices_[static_cast<size_t>(victim)].params.priority > priority) return -1;
  Release(victim);
  ++stolen_;
  return victim;
}

VoiceId Audio::Play(std::string_view clipName, const SoundParams& params) {
  const int clip = FindClip(clipName);
  if (clip < 0) {
    // A world with no sounds at all (a test scene) stays quiet about it.
    if (!clipName.empty() && !clips_.empty() &&
        std::find(missingLogged_.begin(), missingLogged_.end(), clipName) == missingLogged_.end()) {
      // Remembered so that a missing name is logged once, not on every call.
      missingLogged_.emplace_back(clipName);
      DebugLog::LogWarning("Audio: no sound named '" + std::string(clipName) + "'");
    }
    return 0;
  }
  const int slot = TakeSlot(params.priority);
  if (slot < 0) {
    ++refused_;
    return 0;
  }
  // OnAfterLateUpdate leaves the listener alone while no positional voice plays, so it may be
  // stale here; refresh it before the first mix is computed.
  if (params.positional && followCamera_) FollowCamera();
  Voice& v = voices_[static_cast<size_t>(slot)];
  v.id = nextId_++;
  // Zero means a free slot or no voice, so the counter skips it when it wraps.
  if (nextId_ == 0) nextId_ = 1;
  v.clip = clip;
  v.params = params;
  // Pitch 1 with jitter 0.1 lands between 0.9 and 1.1. The floor keeps the division below well
  // away from zero.
  v.pitch = std::max(
      0.25f, params.pitch + (params.pitchJitter > 0.0f ? params.pitchJitter * NextJitter() : 0.0f));
  // Playing time in real seconds: a 2 second clip at pitch 0.5 lasts 4.
  v.remaining = clips_[static_cast<size_t>(clip)].seconds() / v.pitch;
  v.fade = 1.0f;
  v.fadeStep = 0.0f;
  v.order = order_++;
  backend_->Start(slot, clip, MixOf(v), params.loop);
  recent_.push_back({world_.clock().frameCount, clips_[static_cast<size_t>(clip)].name});
  if (recent_.size() > kRecentStarts) recent_.erase(recent_.begin());
  return v.id;
}

int Audio::SlotOf(VoiceId voice) const {
  // Free slots hold id 0, so looking it up would match one of them.
  if (voice == 0) return -1;
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].id == voice) return static_cast<int>(i);
  return -1;
}

// Frees the slot by resetting its id to 0, after which old handles to the voice find nothing.
// Musical bookkeeping in musicSlot_ and music_ is left to the caller.
void Audio::Release(int slot) {
  Voice& v = voices_[static_cast<size_t>(slot)];
  if (v.id == 0) return;
  backend_->Stop(slot);
  v = Voice{};
}

void Audio::Stop(VoiceId voice) {
  const int slot = SlotOf(voice);
  if (slot >= 0) Release(slot);
  // Stopping a loop that is already fading out leaves the current music's state untouched.
  if (slot >= 0 && slot == musicSlot_) {
    musicSlot_ = -1;
    music_.clear();
  }
}

bool Audio::IsPlaying(VoiceId voice) const {
  return SlotOf(voice) >= 0;
}

void Audio::SetVoicePosition(VoiceId voice, const Vector3& position) {
  const int slot = SlotOf(voice);
  if (slot < 0) return;
  // Not sent at once: OnAfterLateUpdate passes the new position on with the next mix, unlike
  // SetVoiceVolume, which updates the backend immediately.
  voices_[static_cast<size_t>(slot)].params.position = position;
}

void Audio::SetVoiceVolume(VoiceId voice, float volume) {
  const int slot = SlotOf(voice);
  if (slot < 0) return;
  Voice& v = voices_[static_cast<size_t>(slot)];
  v.params.volume = volume;
  if (hearsUpdates_) backend_->Update(slot, MixOf(v));
}

void Audio::StopAll() {
  for (size_t i = 0; i < voices_.size(); ++i)
    Release(static_cast<int>(i));
  musicSlot_ = -1;
  music_.clear();
  pendingMusic_.clear();
}

int Audio::activeVoices() const {
  int n = 0;
  // Counts only the slots Play uses; music is left out.
  for (int i = 0; i < voiceLimit_; ++i)
    if (voices_[static_cast<size_t>(i)].id != 0) ++n;
  return n;
}

void Audio::PlayMusic(std::string_view clipName, float fadeSeconds, float volume) {
  pendingMusic_.clear();
  // Asking for the loop already playing does not restart it, nor does it change its volume or
  // fade.
  if (music_ == clipName && musicSlot_ >= 0) return;
  const int clip = FindClip(clipName);
  const float fade = std::max(fadeSeconds, 0.0f);
  // The loop playing now fades out in the other music slot (one fading out before it is
  // cut short).
  if (musicSlot_ >= 0) {
    Voice& old = voices_[static_cast<size_t>(musicSlot_)];
    if (fade <= 0.0f)
      Release(musicSlot_);
    else
      old.fadeStep = -1.0f / fade;
  }
  // Music alternates between two slots so that two loops can overlap. With a limit of 8, a loop in
  // slot 8 is followed by one in slot 9; otherwise slot 8 is used.
  const int other = musicSlot_ == voiceLimit_ ? voiceLimit_ + 1 : voiceLimit_;
  Release(other);
  musicSlot_ = -1;
  music_.clear();
  if (clip < 0) {
    if (clipName.empty()) return;
    // No sounds loaded yet (they may still be on their way) is not worth a warning.
    if (!clips_.empty())
      DebugLog::LogWarning("Audio: no music named '" + std::string(clipName) + "'");
    // Kept so that LoadClip can start this music when a clip of that name arrives. The previous
    // loop has already been stopped or set fading by now.
    pendingMusic_ = std::string(clipName);
    pendingFade_ = fade;
    pendingVolume_ = volume;
    return;
  }
  Voice& v = voices_[static_cast<size_t>(other)];
  v.id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  v.clip = clip;
  v.params = SoundParams{};
  v.params.volume = volume;
  v.params.loop = true;
  v.params.priority = 1 << 20;
  v.pitch = 1.0f;
  // Not counted down, since looping voices skip the timer in OnEndOfFrame.
  v.remaining = 0.0;
  v.fade = fade > 0.0f ? 0.0f : 1.0f;
  // Gain per second: a 2 second fade starts at 0 and rises by 0.5 each second.
  v.fadeStep = fade > 0.0f ? 1.0f / fade : 0.0f;
  v.order = order_++;
  backend_->Start(other, clip, MixOf(v), true);
  musicSlot_ = other;
  music_ = std::string(clipName);
}

void Audio::StopMusic(float fadeSeconds) {
  pendingMusic_.clear();
  if (musicSlot_ < 0) return;
  if (fadeSeconds <= 0.0f)
    Release(musicSlot_);
  else
    voices_[static_cast<size_t>(musicSlot_)].fadeStep = -1.0f / fadeSeconds;
  // The loop is forgotten at once even while it fades; its slot stays busy until OnEndOfFrame
  // releases it.
  musicSlot_ = -1;
  music_.clear();
}

void Audio::SetMuted(bool muted) {
  // Voices keep running while muted; the flag is kept so SetBackend can repeat it to a new
  // backend.
  muted_ = muted;
  backend_->SetMasterGain(muted ? 0.0f : 1.0f);
}

void Audio::SetPaused(bool paused) {
  paused_ = paused;
  backend_->SetPaused(paused);
}

void Audio::SetListener(const Vector3& position, const Vector3& right) {
  listenerPosition_ = position;
  const float len = glm::length(right);
  // A right vector of almost no length cannot be normalised, so the X axis stands in.
  listenerRight_ = len > 1e-5f ? right / len : Vector3(1.0f, 0.0f, 0.0f);
}

VoiceMix Audio::Spatialise(const SoundParams& params, const Vector3& position) const {
  VoiceMix mix;
  const Vector3 offset = position - listenerPosition_;
  const float distance = glm::length(offset);
  const float minDistance = std::max(params.minDistance, 0.01f);
  // Keeping the maximum above the minimum, and the minimum above zero, keeps the divisions below
  // defined.
  const float maxDistance = std::max(params.maxDistance, minDistance + 0.01f);
  float gain = distance <= minDistance ? 1.0f : minDistance / distance;
  // Fades to nothing over the last fifth of the range.
  const float edge = maxDistance * 0.8f;
  // With a range of 1 to 50 the edge is 40: at distance 45 the gain is 1/45, halved by (50 - 45) /
  // (50 - 40).
  if (distance >= maxDistance)
    gain = 0.0f;
  else if (distance > edge)
    gain *= (maxDistance - distance) / (maxDistance - edge);
  mix.gain = gain;
  // Never fully to one ear: a sound off to the side still reaches the other a little.
  mix.pan = distance > 1e-4f ? 0.8f * glm::dot(offset / distance, listenerRight_) : 0.0f;
  return mix;
}

VoiceMix Audio::MixOf(const Voice& v) const {
  VoiceMix mix;
  if (v.params.positional) mix = Spatialise(v.params, v.params.position);
  // Volume is clamped, so a value above 1 does not amplify.
  mix.gain *= std::clamp(v.params.volume, 0.0f, 1.0f) * std::clamp(v.fade, 0.0f, 1.0f);
  mix.pitch = v.pitch;
  return mix;
}

void Audio::FollowCamera() {
  // Without a main camera the listener stays where it was last set.
  if (Camera* camera = Camera::main()) {
    const Transform& t = camera->transform();
    SetListener(t.position(), t.right());
  }
}

void Audio::OnAfterLateUpdate() {
  bool positional = false;
  for (const Voice& v : voices_)
    positional = positional || (v.id != 0 && v.params.positional);
  if (!positional) return;
  if (followCamera_) FollowCamera();
  // A voice's mix only changes what the backend is told; the null one hears none of it.
  if (!hearsUpdates_) return;
  for (size_t i = 0; i < voices_.size(); ++i) {
    const Voice& v = voices_[i];
    if (v.id != 0 && v.params.positional) backend_->Update(static_cast<int>(i), MixOf(v));
  }
}

void Audio::OnEndOfFrame() {
  // Unscaled time, so slowing or stopping game time does not stretch fades or sound lengths.
  const double dt = world_.clock().unscaledDeltaTime;
  if (!paused_) {
    for (size_t i = 0; i < voices_.size(); ++i) {
      Voice& v = voices_[i];
      if (v.id == 0) continue;
      if (v.fadeStep != 0.0f) {
        v.fade += v.fadeStep * static_cast<float>(dt);
        if (v.fade <= 0.0f) {
          Release(static_cast<int>(i));
          // The slot has just been reset, so the steps below must not treat it as a running voice.
          continue;
        }
        if (v.fade >= 1.0f) {
          v.fade = 1.0f;
          v.fadeStep = 0.0f;
        }
        if (hearsUpdates_) backend_->Update(static_cast<int>(i), MixOf(v));
      }
      if (!v.params.loop) {
        // Pitch is already included in remaining, so plain seconds are subtracted.
        v.remaining -= dt;
        if (v.remaining <= 0.0) Release(static_cast<int>(i));
      }
    }
  }
  backend_->EndFrame(paused_ ? 0.0 : dt);
}

}  // namespace platform
