/*
 * Runs a world: it owns the objects, scenes and systems and advances them one frame at a time.
 * Frame() takes input, runs fixed steps, starts, updates, late updates and rendering, then carries
 * out the destroys and the scene load asked for meanwhile. Components sit in per-phase lists by
 * slot, and joins and removals are arranged so that a list holds still while it is walked.
 * deferCreation_ holds back creation steps while a template or scene is being built. A new world
 * becomes current, and so does one running a frame; the static accessors at the end read the
 * current world.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <typeinfo>

#include "platform/core/debug_log.h"

namespace platform {
namespace {

World* g_current = nullptr;

std::string SceneNameFromPath(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

}  // namespace

template <class Hook>
void World::ForEachSystem(Hook&& hook) {
  // A count rather than a flag, since a hook may start another walk; systems added meanwhile join
  // only when the outermost walk ends, as inserting into systemOrder_ would upset the loop.
  ++walkingSystems_;
  for (WorldSystem* system : systemOrder_)
    hook(*system);
  if (--walkingSystems_ == 0 && !pendingSystems_.empty()) JoinPendingSystems();
}

World::World(WorldOptions options)
    : options_(std::move(options)),
      previous_(g_current),
      random_(options_.seed),
      prefs_(options_.dataDir),
      routines_(clock_) {
  g_current = this;
  // Zero, negative or NaN steps fall back to 0.02, because the fixed-step loop in Frame() ends
  // only with a positive step.
  clock_.fixedDeltaTime = options_.fixedDeltaTime > 0.0f ? options_.fixedDeltaTime : 0.02f;
  input_.SetScreenSize(options_.screenWidth, options_.screenHeight);
  if (!options_.dataDir.empty()) prefs_.Load();
  // Held apart from scenes_, so CompleteLoad() can clear that list without touching kept objects.
  persistentOwner_ = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
  persistent_ = persistentOwner_.get();
}

World::~World() {
  // Current while tearing down, so OnDisable/OnDestroy code can reach the world.
  World* const outer = g_current;
  g_current = this;
  Shutdown();
  routines_.StopAll();
  std::vector<GameObject*> roots;
  ForEachRoot(
      [&roots](const GameObject& root) { roots.push_back(const_cast<GameObject*>(&root)); });
  for (GameObject* root : roots)
    DestroyNow(root);
  // Anything left (objects made by OnDestroy code) goes without callbacks.
  routines_.StopAll();
  objects_.clear();
  scenes_.clear();
  // Systems go last. A lookup from a system's destructor (a subscriber leaving its channel)
  // finds no system rather than a table half cleared, and a system made meanwhile goes in
  // the next round.
  while (!systems_.empty()) {
    systemOrder_.clear();
    pendingSystems_.clear();
    systemSlots_.clear();
    auto dying = std::move(systems_);
    systems_.clear();
    dying.clear();
  }
  systemOrder_.clear();
  systemSlots_.clear();
  pendingSystems_.clear();
  g_current = outer == this ? previous_ : outer;
}

World& World::Current() {
  if (!g_current) {
    DebugLog::LogError("No world is running");
    std::terminate();
  }
  return *g_current;
}

World* World::TryCurrent() {
  return g_current;
}

// --- objects -----------------------------------------------------------------------------

Scene* World::TargetScene() {
  if (building_) return building_;
  if (!active_) {
    scenes_.push_back(std::make_unique<Scene>("Untitled", "", -1));
    active_ = scenes_.back().get();
  }
  return active_;
}

// Kept once however often it is added, so a move is reported once. The pointer isn't owned: remove
// the watch before it is destroyed.
void World::AddParentWatch(ParentWatch* watch) {
  if (std::find(parentWatches_.begin(), parentWatches_.end(), watch) == parentWatches_.end())
    parentWatches_.push_back(watch);
}

void World::RemoveParentWatch(ParentWatch* watch) {
  parentWatches_.erase(std::remove(parentWatches_.begin(), parentWatches_.end(), watch),
                       parentWatches_.end());
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
  GameObject* go = owned.get();
  go->storeIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    go->scene_ = parent->gameObject().scene();
    parent->children_.push_back(&go->transform_);
    go->transform_.parent_ = parent;
    ++parentChanges_;
    go->transform_.MarkDirty();
    go->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    // A child made under a parent already marked for destruction goes with it, so lookups must
    // skip it too.
    if (parent->gameObject().destroyRequested()) go->destroyRequested_ = true;
  } else {
    go->scene_ = TargetScene();
    go->scene_->roots_.push_back(go);
    go->activeInHierarchy_ = true;
  }
  return go;
}

GameObject* World::Instantiate(const Prefab& prefab, Transform* parent) {
  return InstantiatePlaced(prefab, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const Prefab& prefab, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
  return InstantiatePlaced(prefab, parent, &position, &rotation);
}

GameObject* World::InstantiatePlaced(const Prefab& prefab, Transform* parent,
                                     const Vector3* position, const Quaternion* rotation) {
  if (!prefab.build) {
    DebugLog::LogError("Instantiate: the template '" + prefab.name + "' has no builder");
    return nullptr;
  }
  // Creation steps wait while this is above zero, so a template used inside another builder isn't
  // awoken halfway through the outer build.
  ++deferCreation_;
  GameObject* root = nullptr;
  try {
    root = prefab.build(*this);
  } catch (const std::exception& e) {
    DebugLog::LogError("Instantiate: building '" + prefab.name + "' failed: " + e.what());
  }
  if (root) {
    if (parent) root->transform().SetParent(parent, false);
    if (position) root->transform().SetPositionAndRotation(*position, *rotation);
  }
  --deferCreation_;
  // Placed first, then awoken, so Awake sees the final pose.
  if (root && deferCreation_ == 0) root->RunCreationSteps();
  return root;
}

// Marks the object and its subtree at once, so Find() skips them and repeated calls do nothing,
// but leaves the freeing to ProcessDestroys(). A delayed request marks nothing until its time:
// asked at 10 with a delay of 2, it waits for clock time 12, which follows timeScale.
void World::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->destroyRequested_) return;
  if (delaySeconds > 0.0f) {
    delayedDestroys_.push_back({Ref<GameObject>(object), clock_.time + delaySeconds});
    return;
  }
  object->VisitDepthFirst(true, [](const GameObject& go) {
    const_cast<GameObject&>(go).destroyRequested_ = true;
    return true;
  });
  destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyRequested_ || component->destroyed_) return;
  component->destroyRequested_ = true;
  componentDestroyQueue_.emplace_back(component);
}

// Runs the callbacks and frees the subtree before returning, unless it is already being destroyed,
// so pointers into it are invalid afterwards.
void World::DestroyImmediate(GameObject* object) {
  if (object) DestroyNow(object);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Scenes list only roots, so the whole tree moves even when a child is passed in.
  GameObject* root = &object->transform().root()->gameObject();
  if (root->scene_ == persistent_) return;
  if (root->scene_) {
    auto& roots = root->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
  }
  persistent_->roots_.push_back(root);
  Scene* const keep = persistent_;
  root->VisitDepthFirst(true, [keep](const GameObject& go) {
    const_cast<GameObject&>(go).scene_ = keep;
    return true;
  });
}

// Takes a component out of service without freeing it: pending joins, phase lists and OnDisable
// first, then its routines, then OnDestroy, which only awoken components receive.
void World::FinalizeComponent(Component* c) {
  if (c->destroyed_) return;
  if (!pendingJoins_.empty()) std::erase(pendingJoins_, c);
  if (c->live_) DisableComponent(c);
  routines_.StopAllOwnedBy(c);
  c->destroyed_ = true;
  if (c->awoken_) c->OnDestroy();
  // OnDestroy may have started routines, which would outlive their owner.
  routines_.StopAllOwnedBy(c);
}

// Works in three stages: finalize the subtree while its links are intact, unlink it, then free it.
// dying_ keeps an object from being gathered twice and makes a nested call for the same object
// return.
void World::DestroyNow(GameObject* object) {
  if (!object || object->dying_) return;
  // Gather the subtree; callbacks may add children to it, so sweep until it is stable.
  std::vector<GameObject*> dying;
  auto gather = [&dying](GameObject* from) {
    from->VisitDepthFirst(true, [&dying](const GameObject& go) {
      auto& g = const_cast<GameObject&>(go);
      if (!g.dying_) {
        g.dying_ = true;
        g.destroyRequested_ = true;
        dying.push_back(&g);
      }
      return true;
    });
  };
  gather(object);
  size_t finalized = 0;
  // Suppose OnDestroy on A creates C under its child B. The first pass finalizes A and B, the
  // sweep below then finds C, and a second pass finalizes only C.
  while (finalized < dying.size()) {
    const size_t end = dying.size();
    for (size_t i = finalized; i < end; ++i) {
      GameObject* go = dying[i];
      for (size_t k = 0; k < go->components_.size(); ++k)
        FinalizeComponent(go->components_[k].get());
    }
    finalized = end;
    for (size_t i = 0; i < end; ++i) {
      for (Transform* child : dying[i]->transform_.children()) {
        if (!child->gameObject().dying_) gather(&child->gameObject());
      }
    }
  }
  // Unlink from the living world, then free children before parents.
  for (GameObject* go : dying) {
    Transform& t = go->transform_;
    // Only links to the living side need removing; dying objects drop theirs below. A child's
    // parent_ is cleared on its own turn, so it isn't taken for a scene root here.
    if (t.parent_ && !t.parent_->gameObject().dying_) {
      t.DetachFromParent();
    } else if (!t.parent_) {
      t.DetachFromParent();
    }
    t.parent_ = nullptr;
    t.children_.clear();
  }
  if (!dying.empty()) ++parentChanges_;
  for (size_t i = dying.size(); i-- > 0;)
    RemoveObjectRecord(dying[i]);
}

void World::DestroyComponentNow(Component* c) {
  if (!c || c->destroyed_) return;
  GameObject* go = c->gameObject_;
  FinalizeComponent(c);
  auto& list = go->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    list.erase(it);
    ++go->componentEdits_;
  }
}

// Swap and pop: removing entry 1 of 5 moves entry 4 into its place and updates that object's
// storeIndex_. The order of objects_ is therefore not creation order.
void World::RemoveObjectRecord(GameObject* object) {
  const size_t index = object->storeIndex_;
  if (index >= objects_.size() || objects_[index].get() != object) return;
  std::unique_ptr<GameObject> doomed = std::move(objects_[index]);
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->storeIndex_ = index;
  }
  objects_.pop_back();
  doomed.reset();
}

void World::ProcessDestroys() {
  // Callbacks may queue more destroys of either kind, so this repeats until both queues are empty;
  // the loops are indexed because the queues can grow under them.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
      DestroyComponentNow(componentDestroyQueue_[i].get());
    }
    componentDestroyQueue_.clear();
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
      DestroyNow(destroyQueue_[i].get());
    destroyQueue_.clear();
  }
}

template <class Pred>
GameObject* World::FindFirstActive(Pred pred) const {
  GameObject* found = nullptr;
  ForEachRoot([&](const GameObject& root) {
    if (found) return;
    root.VisitDepthFirst(false, [&](const GameObject& go) {
      // Objects awaiting destruction are passed over, so a lookup after Destroy() in the same
      // frame doesn't return them.
      if (!go.destroyRequested() && pred(go)) found = const_cast<GameObject*>(&go);
      return found == nullptr;
    });
  });
  return found;
}

GameObject* World::Find(std::string_view name) const {
  return FindFirstActive([name](const GameObject& go) { return go.name() == name; });
}

GameObject* World::FindWithTag(std::string_view tag) const {
  return FindFirstActive([tag](const GameObject& go) { return go.CompareTag(tag); });
}

int World::componentCount() const {
  size_t n = 0;
  for (const auto& go : objects_)
    n += go->components_.size();
  return static_cast<int>(n);
}

// --- component phases --------------------------------------------------------------------

namespace {
// A slot is the component's position in that list and is negative when absent, which turns a
// second add into a no-op.
void AddTo(std::vector<Component*>& list, int& slot, Component* c) {
  if (slot >= 0) return;
  slot = static_cast<int>(list.size());
  list.push_back(c);
}
}  // namespace

void World::EnableComponent(Component* c) {
  if (c->live_) return;
  c->live_ = true;
  // Components join the per-frame lists once started, so those loops check nothing.
  if (c->started_) {
    JoinPhases(c);
  } else {
    AddTo(startList_, c->startSlot_, c);
  }
  c->OnEnable();
}

void World::JoinPhases(Component* c) {
  if (walkingPhases_) {
    // A phase is walking the lists: they must not move under it; join right after.
    pendingJoins_.push_back(c);
    return;
  }
  if (c->traits_.update) AddTo(updateList_, c->updateSlot_, c);
  if (c->traits_.lateUpdate) AddTo(lateList_, c->lateSlot_, c);
  if (c->traits_.fixedUpdate) AddTo(fixedList_, c->fixedSlot_, c);
}

// Blanks the entries instead of erasing them: other slots keep their meaning and a running walk
// just meets a null. CompactPhases() closes the gaps later.
void World::DisableComponent(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  auto drop = [this](std::vector<Component*>& list, int& slot) {
    if (slot < 0) return;
    list[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    phasesNeedCompaction_ = true;
  };
  drop(updateList_, c->updateSlot_);
  drop(lateList_, c->lateSlot_);
  drop(fixedList_, c->fixedSlot_);
  drop(startList_, c->startSlot_);
  c->OnDisable();
}

// Closes the gaps in order and rewrites the slots: [A, null, B] becomes [A, B] and B's slot goes
// from 2 to 1. It must not run during a walk, whose length and pointer are fixed.
void World::CompactPhases() {
  if (!phasesNeedCompaction_) return;
  phasesNeedCompaction_ = false;
  auto compact = [](std::vector<Component*>& list, int Component::*slot) {
    size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      c->*slot = static_cast<int>(out);
      list[out++] = c;
    }
    list.resize(out);
  };
  compact(updateList_, &Component::updateSlot_);
  compact(lateList_, &Component::lateSlot_);
  compact(fixedList_, &Component::fixedSlot_);
  compact(startList_, &Component::startSlot_);
}

void World::RunStarts() {
  if (startList_.empty()) return;
  // Index loop: Start may enable more components, which start in this same pass.
  for (size_t i = 0; i < startList_.size(); ++i) {
    Component* c = startList_[i];
    if (!c) continue;
    // Taken off the list before Start runs, so disabling itself there can't touch the entry;
    // started_ is set first too, so a disable and re-enable inside Start joins the phases instead
    // of queuing a second start.
    startList_[i] = nullptr;
    c->startSlot_ = -1;
    if (c->started_ || !c->live_) continue;
    c->started_ = true;
    c->Start();
    if (c->live_) JoinPhases(c);
  }
  startList_.clear();
}

void World::FixedStep() {
  // Game code reads one deltaTime, so it is swapped for the fixed step while FixedUpdate, routines
  // and systems run, and restored afterwards.
  const float frameDelta = clock_.deltaTime;
  clock_.inFixedStep = true;
  clock_.deltaTime = clock_.fixedDeltaTime;
  ++clock_.fixedStepCount;
  clock_.fixedTime += clock_.fixedDeltaTime;
  WalkPhase<&Component::FixedUpdate>(fixedList_);
  routines_.RunFixedStep();
  ForEachSystem([&](WorldSystem& s) { s.OnFixedStep(clock_.fixedDeltaTime); });
  clock_.deltaTime = frameDelta;
  clock_.inFixedStep = false;
}

template <void (Component::*Phase)()>
void World::WalkPhase(const std::vector<Component*>& list) {
  // Components enabled meanwhile join after the walk (see JoinPhases), so the list stays
  // put; ones disabled meanwhile read as null.
  walkingPhases_ = true;
  // The raw pointer and count stay valid because JoinPhases() only queues while walkingPhases_ is
  // set and disabling only writes nulls.
  Component* const* items = list.data();
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (Component* c = items[i]) (c->*Phase)();
  }
  walkingPhases_ = false;
  // The flag is already down, so these joins reach the lists. A component disabled since it was
  // queued is skipped; a finalized one has left the queue.
  if (!pendingJoins_.empty()) {
    for (size_t i = 0; i < pendingJoins_.size(); ++i) {
      Component* c = pendingJoins_[i];
      if (c->live_ && c->started_ && !c->destroyed_) JoinPhases(c);
    }
    pendingJoins_.clear();
  }
}

void World::RunUpdates() {
  WalkPhase<&Component::Update>(updateList_);
}

void World::RunLateUpdates() {
  WalkPhase<&Component::LateUpdate>(lateList_);
}

// --- systems -----------------------------------------------------------------------------

size_t World::NextSystemSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void World::RememberSlot(size_t slot, WorldSystem* system) const {
  if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
  systemSlots_[slot] = system;
}

// Takes ownership. State-only systems are stored but not walked; the others enter systemOrder_
// now, or after the current walk if one is running. A shared priority is reported, not refused.
WorldSystem* World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
  WorldSystem* raw = system.get();
  systems_.emplace(type, std::move(system));
  if (raw->priority() == SystemPriority::kStateOnly) return raw;
  for (const WorldSystem* other : systemOrder_) {
    if (other->priority() == raw->priority()) {
      DebugLog::LogError(std::string("World: two systems share the priority ") +
                         std::to_string(static_cast<int>(raw->priority())) + " (" +
                         typeid(*other).name() + ", " + type.name() +
                         "); the later one runs after the earlier");
    }
  }
  pendingSystems_.push_back(raw);
  if (walkingSystems_ == 0) JoinPendingSystems();
  return raw;
}

void World::JoinPendingSystems() {
  for (WorldSystem* system : pendingSystems_) {
    // upper_bound puts a system after those of equal priority: a new 20 joining 10, 20, 30 lands
    // just before 30, so ties run in order of joining.
    auto at = std::upper_bound(
        systemOrder_.begin(), systemOrder_.end(), system,
        [](const WorldSystem* a, const WorldSystem* b) { return a->priority() < b->priority(); });
    systemOrder_.insert(at, system);
  }
  pendingSystems_.clear();
}

// --- scenes ------------------------------------------------------------------------------

void World::RegisterScene(int buildIndex, std::string path, SceneBuilder builder) {
  std::string name = SceneNameFromPath(path);
  for (SceneEntry& e : registry_) {
    // Registering the same path or the same non-negative index replaces the entry; index -1 means
    // unlisted and many scenes may share it, so it isn't compared.
    if (e.path == path || (buildIndex >= 0 && e.buildIndex == buildIndex)) {
      e = SceneEntry{buildIndex, std::move(path), std::move(name), std::move(builder)};
      return;
    }
  }
  registry_.push_back(SceneEntry{buildIndex, std::move(path), std::move(name), std::move(builder)});
}

void World::RegisterScene(std::string path, SceneBuilder builder) {
  RegisterScene(-1, std::move(path), std::move(builder));
}

// All paths are tried before any name, so a scene's name can't hide another scene's exact path.
// Among equal names the first entry wins.
const World::SceneEntry* World::FindScene(std::string_view pathOrName) const {
  for (const SceneEntry& e : registry_) {
    if (e.path == pathOrName) return &e;
  }
  for (const SceneEntry& e : registry_) {
    if (e.name == pathOrName) return &e;
  }
  return nullptr;
}

const World::SceneEntry* World::FindScene(int buildIndex) const {
  if (buildIndex < 0) return nullptr;
  for (const SceneEntry& e : registry_) {
    if (e.buildIndex == buildIndex) return &e;
  }
  return nullptr;
}

bool World::HasScene(std::string_view pathOrName) const {
  return FindScene(pathOrName) != nullptr;
}

int World::sceneCountInBuildSettings() const {
  int count = 0;
  // Highest index plus one, not the number of entries: indices 0 and 3 give 4, and unlisted scenes
  // (-1) add nothing.
  for (const SceneEntry& e : registry_)
    count = std::max(count, e.buildIndex + 1);
  return count;
}

// Only finds the builder and reports failure; nothing is unloaded, so the running scene survives a
// bad name. The entry is copied, so registering it again before the load doesn't alter the pending
// one.
std::unique_ptr<World::PendingLoad> World::PrepareLoad(const std::string& pathOrName,
                                                       int buildIndex) {
  const SceneEntry* entry = buildIndex >= 0 ? FindScene(buildIndex) : FindScene(pathOrName);
  if (entry) {
    return std::make_unique<PendingLoad>(
        PendingLoad{entry->path, entry->name, entry->buildIndex, entry->builder});
  }
  if (buildIndex < 0 && fileLoader_) {
    std::string error;
    SceneBuilder builder = fileLoader_(pathOrName, error);
    if (builder) {
      return std::make_unique<PendingLoad>(
          PendingLoad{pathOrName, SceneNameFromPath(pathOrName), -1, std::move(builder)});
    }
    DebugLog::LogError("Scene '" + pathOrName + "' couldn't be loaded: " + error);
    return nullptr;
  }
  const std::string what =
      buildIndex >= 0 ? "with build index " + std::to_string(buildIndex) : "'" + pathOrName + "'";
  DebugLog::LogError("Scene " + what +
                     " couldn't be loaded because it has not been added to the build settings");
  return nullptr;
}

// True means the scene was found, not loaded: the switch happens near the end of Frame(). A later
// successful request replaces an earlier one.
bool World::LoadScene(int buildIndex) {
  auto load = PrepareLoad({}, buildIndex);
  if (!load) return false;
  pendingLoad_ = std::move(load);
  return true;
}

bool World::LoadScene(const std::string& pathOrName) {
  auto load = PrepareLoad(pathOrName, -1);
  if (!load) return false;
  pendingLoad_ = std::move(load);
  return true;
}

// Switches inside the call, so pointers to objects of the old scenes are invalid after a true
// result.
bool World::LoadSceneImmediate(const std::string& pathOrName) {
  auto load = PrepareLoad(pathOrName, -1);
  if (!load) return false;
  CompleteLoad(std::move(load));
  return true;
}

bool World::LoadSceneImmediate(int buildIndex) {
  auto load = PrepareLoad({}, buildIndex);
  if (!load) return false;
  CompleteLoad(std::move(load));
  return true;
}

// Tells systems while the old objects still exist, destroys them, builds the new scene, then runs
// the creation steps and reports the load. A builder that throws a standard exception leaves the
// new scene active with what it had made.
void World::CompleteLoad(std::unique_ptr<PendingLoad> load) {
  prefs_.SaveIfDirty();
  ForEachSystem([&](WorldSystem& s) { s.OnSceneUnloading(); });

  // Unload: every object of the loaded scenes goes, the kept-across-loads scene stays.
  std::vector<GameObject*> roots;
  for (const auto& scene : scenes_) {
    for (GameObject* root : scene->roots_)
      roots.push_back(root);
  }
  for (GameObject* root : roots)
    DestroyNow(root);
  scenes_.clear();
  active_ = nullptr;
  ProcessDestroys();

  scenes_.push_back(std::make_unique<Scene>(load->name, load->path, load->buildIndex));
  Scene* scene = scenes_.back().get();
  active_ = scene;
  building_ = scene;
  ++deferCreation_;
  try {
    load->builder(*this, *scene);
  } catch (const std::exception& e) {
    DebugLog::LogError("Scene '" + load->path + "' failed while building: " + e.what());
  }
  --deferCreation_;
  building_ = nullptr;
  if (deferCreation_ == 0) {
    const std::vector<GameObject*> built = scene->roots_;
    for (GameObject* root : built) {
      if (!root->dying_) root->RunCreationSteps();
    }
  }
  ForEachSystem([&](WorldSystem& s) { s.OnSceneLoaded(*scene); });
  sceneLoaded.Raise(*scene);
}

// --- frame loop --------------------------------------------------------------------------

void World::Frame(float deltaTime) {
  World* const outer = g_current;
  g_current = this;
  if (!(deltaTime >= 0.0f)) deltaTime = 0.0f;  // also rejects NaN
  const float unscaled = std::min(deltaTime, clock_.maximumDeltaTime);
  ++clock_.frameCount;
  routines_.BeginFrame();
  clock_.unscaledDeltaTime = unscaled;
  clock_.deltaTime = unscaled * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  clock_.unscaledTime += unscaled;
  clock_.realtimeSinceStartup =
      realtimeSource_ ? realtimeSource_() : clock_.realtimeSinceStartup + deltaTime;

  // 1. input
  input_.BeginFrame();
  if (inputDriver_) inputDriver_->Poll(input_, clock_.frameCount);
  ForEachSystem([&](WorldSystem& s) { s.OnFrameStart(); });

  // 2. fixed steps (components made since the last frame start before their first one)
  RunStarts();
  fixedAccumulator_ += clock_.deltaTime;
  const double step = clock_.fixedDeltaTime;
  // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01; the next 0.05 makes 0.06
  // and runs three. The tolerance accepts a sum that rounding left just short of a step, which can
  // leave a tiny negative rest, cleared below.
  while (fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    FixedStep();
  }
  if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;

  // 3. starts, 4. updates, routines, tweens
  RunStarts();
  RunUpdates();
  routines_.RunAfterUpdate();
  ForEachSystem([&](WorldSystem& s) { s.OnAfterUpdate(clock_.deltaTime); });

  // 5. animation
  ForEachSystem([&](WorldSystem& s) { s.OnAnimate(clock_.deltaTime); });

  // 6. late update
  RunLateUpdates();
  ForEachSystem([&](WorldSystem& s) { s.OnAfterLateUpdate(); });

  // 7. rendering
  ForEachSystem([&](WorldSystem& s) { s.OnRender(); });

  // 8. end of frame
  routines_.RunEndOfFrame();
  if (!delayedDestroys_.empty()) {
    for (size_t i = 0; i < delayedDestroys_.size();) {
      if (clock_.time + 1e-9 >= delayedDestroys_[i].at) {
        if (GameObject* go = delayedDestroys_[i].object.get()) Destroy(go);
        // The last entry fills the gap, so i stays put to test it next.
        delayedDestroys_[i] = std::move(delayedDestroys_.back());
        delayedDestroys_.pop_back();
      } else {
        ++i;
      }
    }
  }
  ProcessDestroys();
  // pendingLoad_ is emptied first, so a LoadScene() call made during this load is kept for the
  // next frame.
  if (pendingLoad_) CompleteLoad(std::exchange(pendingLoad_, nullptr));
  ForEachSystem([&](WorldSystem& s) { s.OnEndOfFrame(); });
  CompactPhases();
  // A frame run from inside another world's code hands the current place back to that world.
  g_current = outer ? outer : this;
}

void World::RunFrames(int frames, float deltaTime) {
  for (int i = 0; i < frames && !quitRequested_; ++i)
    Frame(deltaTime);
}

void World::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  prefs_.SaveIfDirty();
}

// --- static views of the current world ---------------------------------------------------
// Every static accessor game code uses (Time, Random::Shared, PreferenceStore::Shared,
// Physics) reaches the world through World::Current(), which reports a call made with no
// world running instead of quietly handing out a process-wide stand-in.

float Time::deltaTime() {
  // Inside a fixed step this gives the fixed step, because FixedStep() swaps the clock value.
  return World::Current().clock().deltaTime;
}
float Time::unscaledDeltaTime() {
  return World::Current().clock().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
  return World::Current().clock().fixedDeltaTime;
}
float Time::time() {
  return static_cast<float>(World::Current().clock().time);
}
double Time::realtimeSinceStartup() {
  return World::Current().clock().realtimeSinceStartup;
}

float Time::unscaledTime() {
  return static_cast<float>(World::Current().clock().unscaledTime);
}
float Time::timeScale() {
  return World::Current().clock().timeScale;
}
void Time::SetTimeScale(float scale) {
  World::Current().clock().timeScale = scale > 0.0f ? scale : 0.0f;  // NaN pauses too
}
int64_t Time::frameCount() {
  return World::Current().clock().frameCount;
}

Random& Random::Shared() {
  // Draws advance the generator the world seeded from its options, so they share one sequence with
  // code using World::random().
  return World::Current().random();
}

PreferenceStore& PreferenceStore::Shared() {
  return World::Current().prefs();
}

}  // namespace platform
