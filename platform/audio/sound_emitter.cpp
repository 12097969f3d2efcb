/*
 * Turns cue names into calls on the world's Audio and remembers the last voice each cue was given.
 * Play fills SoundParams from the cue and stores the returned id; LateUpdate drops ids whose voice
 * has ended and passes on the position of the rest. SetVoice keeps voices_ equal to the number of
 * cues holding an id, which lets a silent emitter skip its LateUpdate work.
 */
#include "platform/audio/sound_emitter.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform {

// Replacing a cue keeps its entry's voice id, so a sound already playing goes on and the count
// stays right.
SoundEmitter& SoundEmitter::SetCue(std::string name, SoundCue cue) {
  if (Entry* e = Find(name)) {
    e->cue = std::move(cue);
  } else {
    cues_.push_back({std::move(name), std::move(cue), 0});
  }
  return *this;
}

// The pointer leads into cues_, so it holds only until SetCue adds another cue.
SoundEmitter::Entry* SoundEmitter::Find(std::string_view name) {
  for (Entry& e : cues_)
    if (e.name == name) return &e;
  return nullptr;
}

const SoundEmitter::Entry* SoundEmitter::Find(std::string_view name) const {
  for (const Entry& e : cues_)
    if (e.name == name) return &e;
  return nullptr;
}

void SoundEmitter::SetVoice(Entry& e, VoiceId voice) {
  // Only a change between none and some moves the count: 0 to 7 adds one, 7 to 9 adds nothing, 9
  // to 0 takes one away.
  voices_ += (voice != 0 ? 1 : 0) - (e.voice != 0 ? 1 : 0);
  e.voice = voice;
}

const SoundCue* SoundEmitter::Cue(std::string_view name) const {
  const Entry* e = Find(name);
  return e ? &e->cue : nullptr;
}

std::vector<std::string> SoundEmitter::CueNames() const {
  std::vector<std::string> names;
  for (const Entry& e : cues_)
    names.push_back(e.name);
  return names;
}

VoiceId SoundEmitter::Play(std::string_view name) {
  Entry* e = Find(name);
  if (!e || e->cue.clip.empty()) return 0;
  World* world = World::TryCurrent();
  if (!world) return 0;
  Audio& audio = world->GetSystem<Audio>();
  // Music has no voice id to give back, so 0 is returned here even when the music starts, and Stop
  // on this cue does nothing.
  if (e->cue.music) {
    audio.PlayMusic(e->cue.clip, 1.0f, e->cue.volume);
    return 0;
  }
  // Only loops are held to one voice. A one-shot played again gets a new id, and the earlier sound
  // rings on out of reach of Stop and no longer follows the object.
  if (e->cue.loop && audio.IsPlaying(e->voice)) return e->voice;
  SoundParams p;
  p.volume = e->cue.volume;
  p.pitch = e->cue.pitch;
  p.pitchJitter = e->cue.pitchJitter;
  p.priority = e->cue.priority;
  p.loop = e->cue.loop;
  p.positional = e->cue.positional;
  p.position = transform().position();
  p.minDistance = e->cue.minDistance;
  p.maxDistance = e->cue.maxDistance;
  SetVoice(*e, audio.Play(e->cue.clip, p));
  return e->voice;
}

void SoundEmitter::Stop(std::string_view name) {
  Entry* e = Find(name);
  if (!e || e->voice == 0) return;
  if (World* world = World::TryCurrent())
    if (Audio* audio = world->FindSystem<Audio>()) audio->Stop(e->voice);
  SetVoice(*e, 0);
}

bool SoundEmitter::IsPlaying(std::string_view name) const {
  const Entry* e = Find(name);
  World* world = World::TryCurrent();
  Audio* audio = world ? world->FindSystem<Audio>() : nullptr;
  return e && audio && audio->IsPlaying(e->voice);
}

SoundEmitter* SoundEmitter::Of(GameObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent())
    if (auto* emitter = t->gameObject().GetComponent<SoundEmitter>()) return emitter;
  return nullptr;
}

// The sound is placed at the emitter's own transform, which may be a parent's rather than that of
// `object`.
VoiceId SoundEmitter::PlayOn(GameObject* object, std::string_view cue) {
  if (!object) return 0;
  SoundEmitter* emitter = Of(*object);
  return emitter ? emitter->Play(cue) : 0;
}

void SoundEmitter::StopOn(GameObject* object, std::string_view cue) {
  if (!object) return;
  if (SoundEmitter* emitter = Of(*object)) emitter->Stop(cue);
}

void SoundEmitter::Start() {
  for (Entry& e : cues_)
    if (e.cue.autoPlay) Play(e.name);
}

void SoundEmitter::LateUpdate() {
  // Most emitters are silent most frames: nothing to look at then.
  if (voices_ == 0) return;
  World* world = World::TryCurrent();
  Audio* found = world ? world->FindSystem<Audio>() : nullptr;
  if (!found) return;
  Audio& audio = *found;
  // Where a voice is only matters to a backend that hears voices move.
  const bool follow = audio.voicePositionsHeard();
  for (Entry& e : cues_) {
    if (e.voice == 0) continue;
    // A voice can end inside Audio without the emitter being told. Forgetting its id here brings
    // voices_ back to 0, so the early return works again.
    if (!audio.IsPlaying(e.voice)) {
      SetVoice(e, 0);
      continue;
    }
    if (e.cue.positional && follow) audio.SetVoicePosition(e.voice, transform().position());
  }
}

// One-shots are left to ring out, so a breaking sound outlives the object that broke. Ids are
// cleared even when there is no Audio, and a second call finds only zeros and changes nothing.
void SoundEmitter::StopLoops() {
  World* world = World::TryCurrent();
  Audio* audio = world ? world->FindSystem<Audio>() : nullptr;
  for (Entry& e : cues_) {
    if (!e.cue.loop) continue;
    if (e.voice != 0 && audio) audio->Stop(e.voice);
    SetVoice(e, 0);
  }
}

void SoundEmitter::OnDisable() {
  StopLoops();
}

void SoundEmitter::OnDestroy() {
  StopLoops();
}

}  // namespace platform
