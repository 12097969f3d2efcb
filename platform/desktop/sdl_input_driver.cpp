/*
 * HandleEvent converts each SDL event to game coordinates and appends it to a queue for touches,
 * buttons or keys; Poll later empties these into Input. fingers_ tracks what is held as of the
 * newest event, so it can be ahead of what the game has seen. Touches may wait in pending_ over
 * several polls, while button and key changes are all applied in the next one. Window size and
 * game area are read when an event arrives, so they must be set beforehand, and queued positions
 * are not converted again after a resize.
 */
#include "platform/desktop/sdl_input_driver.h"

#include <algorithm>
#include <cctype>

namespace platform::desktop {

void SdlInputDriver::DisableSyntheticEvents() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

std::string SdlInputDriver::KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  for (char& c : name)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

void SdlInputDriver::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth,
                                   int pixelHeight) {
  // At least 1 each, because FromWindow divides by the window size.
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  pixelWidth_ = std::max(1, pixelWidth);
  pixelHeight_ = std::max(1, pixelHeight);
}

void SdlInputDriver::SetGameArea(int x, int y, int width, int height) {
  areaX_ = x;
  areaY_ = y;
  // Zero is the mark for "no area set", so a negative size falls back to the whole drawable as
  // well.
  areaWidth_ = std::max(0, width);
  areaHeight_ = std::max(0, height);
}

// Flips y from top-down to bottom-up within the area. With areaY_ = 100 and areaHeight_ = 600,
// pixel row 100 becomes 600 and row 700 becomes 0. Points outside the area are not clamped and can
// come out negative.
Vector2 SdlInputDriver::ToGame(float pixelX, float pixelY) const {
  const float top = static_cast<float>(areaHeight_ > 0 ? areaY_ : 0);
  const float left = static_cast<float>(areaWidth_ > 0 ? areaX_ : 0);
  return {pixelX - left, top + static_cast<float>(gameHeight()) - pixelY};
}

Vector2 SdlInputDriver::FromWindow(float x, float y) const {
  // On a high-density display the two sizes differ: a window 800 wide with 1600 pixels turns x =
  // 100 into 200.
  const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  return ToGame(x * sx, y * sy);
}

Vector2 SdlInputDriver::FromNormalized(float x, float y) const {
  x = std::clamp(x, 0.0f, 1.0f);
  y = std::clamp(y, 0.0f, 1.0f);
  return ToGame(x * static_cast<float>(pixelWidth_), y * static_cast<float>(pixelHeight_));
}

// The pointer refers into fingers_, so adding or removing a finger makes it invalid.
const SdlInputDriver::Finger* SdlInputDriver::FindFinger(int64_t source) const {
  for (const Finger& f : fingers_) {
    if (f.source == source) return &f;
  }
  return nullptr;
}

int SdlInputDriver::AddFinger(int64_t source) {
  // The lowest id not in use, so ids stay small the way phone touch ids do.
  int id = 0;
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) {
    ++id;
  }
  fingers_.push_back({source, id});
  return id;
}

void SdlInputDriver::RemoveFinger(int64_t source) {
  std::erase_if(fingers_, [source](const Finger& f) { return f.source == source; });
}

void SdlInputDriver::Queue(int id, Vector2 position, TouchPhase phase) {
  pending_.push_back({id, position, phase});
}

bool SdlInputDriver::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // synthetic, ignore
      const int64_t source = static_cast<int64_t>(e.tfinger.fingerId);
      const Vector2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
      const Finger* f = FindFinger(source);
      if (e.type == SDL_FINGERDOWN) {
        // A second Began for a held finger would give one source two ids; the known id is reused
        // instead.
        if (f) {
          Queue(f->id, p, TouchPhase::Moved);  // a repeated down: treat as a move
        } else {
          Queue(AddFinger(source), p, TouchPhase::Began);
        }
      } else if (f) {
        // Copied because RemoveFinger destroys the entry f points to. A motion or up without a
        // known down, such as one after CancelAll, is dropped.
        const int id = f->id;
        if (e.type == SDL_FINGERMOTION) {
          Queue(id, p, TouchPhase::Moved);
        } else {
          Queue(id, p, TouchPhase::Ended);
          RemoveFinger(source);
        }
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mouse_ = p;
      mouseMoved_ = true;
      // Other mouse buttons stay at -1: they update the pointer position but queue no button
      // change.
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button >= 0) buttons_.push_back({button, down});
      // The left button is queued twice on purpose, as button 0 and as a finger. The finger checks
      // ignore a repeated down and an up whose press was already cancelled.
      if (button == 0) {
        const Finger* f = FindFinger(kMouseSource);
        if (down && !f) {
          Queue(AddFinger(kMouseSource), p, TouchPhase::Began);
        } else if (!down && f) {
          Queue(f->id, p, TouchPhase::Ended);
          RemoveFinger(kMouseSource);
        }
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      const Vector2 p = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      mouse_ = p;
      mouseMoved_ = true;
      // Motion becomes a touch only while the left button holds the mouse finger; plain hovering
      // just moves the pointer.
      if (const Finger* f = FindFinger(kMouseSource)) Queue(f->id, p, TouchPhase::Moved);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is swallowed, so a held key counts as one press, yet still reported as
      // handled.
      if (e.key.repeat) return true;
      keys_.push_back({KeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN});
      return true;
    default:
      return false;
  }
}

void SdlInputDriver::CancelAll() {
  for (const Finger& f : fingers_) {
    // Where it was last seen: the newest pending position for this finger, if any.
    Vector2 p(-1.0f);
    // Runs to the end without a break so that the last match, the newest, wins. If none is found,
    // x stays at -1 and Poll fills in the position.
    for (const Pending& pending : pending_) {
      if (pending.id == f.id) p = pending.position;
    }
    pending_.push_back({f.id, p, TouchPhase::Canceled});
  }
  // Must come before the clear, which would forget that the mouse was held; without the release
  // button 0 would stay down in Input.
  if (FindFinger(kMouseSource)) buttons_.push_back({0, false});
  fingers_.clear();
}

void SdlInputDriver::Poll(Input& input, int64_t /*frame*/) {
  // Has to precede the setters below, as it opens the new input frame they write into.
  input.BeginFrame();
  input.SetScreenSize(gameWidth(), gameHeight());
  if (mouseMoved_) input.SetMousePosition(mouse_);
  mouseMoved_ = false;

  // A finger that begins and ends between two frames must still be seen pressed for a
  // frame: its end (and anything after it for the same id) waits for the next poll.
  std::vector<Pending> later;
  // Ids that started or ended in this poll. Two quick taps on id 0 queue Began, Ended, Began,
  // Ended and are spread over four polls, one phase each.
  std::vector<int> began, finished;
  auto contains = [](const std::vector<int>& v, int id) {
    return std::find(v.begin(), v.end(), id) != v.end();
  };
  for (const Pending& p : pending_) {
    // Once an id has ended or its end was put off, everything later for it waits too, which keeps
    // its order when the id is reused.
    if (contains(finished, p.id)) {
      later.push_back(p);
      continue;
    }
    const bool ends = p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled;
    if (ends && contains(began, p.id)) {
      later.push_back(p);
      finished.push_back(p.id);
      continue;
    }
    Touch t;
    t.fingerId = p.id;
    t.phase = p.phase;
    t.position = p.position;
    // A negative x marks a cancel without a known position; the touch then ends where Input last
    // held it.
    if (p.phase == TouchPhase::Canceled && p.position.x < 0.0f) {
      for (const Touch& held : input.touches()) {
        if (held.fingerId == p.id) t.position = held.position;
      }
    }
    input.SetTouch(t);
    if (p.phase == TouchPhase::Began) began.push_back(p.id);
    if (ends) finished.push_back(p.id);
  }
  // Deferred entries go to the front of the queue, ahead of events that arrive before the next
  // poll.
  pending_ = std::move(later);

  for (const auto& [button, down] : buttons_)
    input.SetMouseButton(button, down);
  buttons_.clear();
  for (const KeyChange& k : keys_)
    input.SetKey(k.key, k.down);
  keys_.clear();
}

}  // namespace platform::desktop
