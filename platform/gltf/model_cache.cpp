/*
 * Answers requests for models by name with clones of a model loaded once. copy() looks at the
 * name's entry: a ready or failed one is answered through the queue, a loading one takes the
 * callback into its waiting list, and an absent one starts a job. The job loads without touching
 * the cache, then posts a task in which finish() stores the outcome and serves the waiting
 * callbacks. Entries and texture pool have no lock, so copy(), the queries and the queue's tasks
 * must all run on one thread.
 */
#include "platform/gltf/model_cache.h"

#include <unordered_map>
#include <vector>

#include "platform/gltf/content_path.h"
#include "platform/gltf/glb_loader.h"
#include "platform/gltf/texture_pool.h"

namespace gltf {

namespace {

struct Entry {
  ModelCache::State state = ModelCache::State::Absent;
  gfx::NodePtr model;
  std::string error;
  std::string warnings;
  std::vector<ModelCache::Done> waiting;
};

LoadedModel loadByName(const platform::ContentSource& content, const std::string& name) {
  LoadedModel result;
  const auto path = contentPath("models", name + ".glb");
  // The file must lie directly in models/: "karts/a" resolves to the folder "models/karts" and
  // "../a" to the content root, so both are refused.
  if (!path || folderOf(*path) != "models") {
    result.error = "not a model name: " + name;
    return result;
  }
  const auto bytes = content(*path);
  if (!bytes) {
    result.error = "not in the content: " + *path;
    return result;
  }
  return loadGlb(*bytes, folderOf(*path), content);
}

}  // namespace

struct ModelCache::Shared {
  platform::ContentSource content;
  platform::TaskQueue& queue;
  Runner background;
  std::unordered_map<std::string, Entry> entries;
  TexturePool textures;
  int loads = 0;

  Shared(platform::ContentSource c, platform::TaskQueue& q, Runner b)
      : content(std::move(c)), queue(q), background(std::move(b)) {}

  void finish(const std::string& name, LoadedModel result) {
    Entry& entry = entries[name];
    entry.warnings = std::move(result.warnings);
    if (result.root) {
      result.root->traverse([](gfx::Node& n) {
        if (n.kind == gfx::NodeKind::Mesh || n.kind == gfx::NodeKind::InstancedMesh)
          n.castShadow = n.receiveShadow = true;
      });
      // Done before any clone is made: clones share the cached model's materials, so they get the
      // pooled textures as well.
      textures.shareAll(*result.root);
      entry.model = std::move(result.root);
      entry.state = State::Ready;
    } else {
      // A failed entry thus has a non-empty error text, even when the loader gave none.
      entry.error = result.error.empty() ? "load failed" : std::move(result.error);
      entry.state = State::Failed;
    }
    // A waiting callback may ask for more models; take the list out before calling any.
    std::vector<Done> waiting = std::move(entry.waiting);
    entry.waiting.clear();
    const gfx::NodePtr model = entry.model;
    for (auto& done : waiting)
      if (done) done(model ? model->clone() : nullptr);
  }
};

ModelCache::ModelCache(platform::ContentSource content, platform::TaskQueue& queue, Runner background)
    : shared_(std::make_shared<Shared>(std::move(content), queue, std::move(background))) {}

ModelCache::~ModelCache() = default;

void ModelCache::copy(const std::string& name, Done done) {
  Entry& entry = shared_->entries[name];
  switch (entry.state) {
    case State::Ready:
      // The clone is made now and only the callback waits for the queue, so the task needs nothing
      // from the cache when it runs.
      shared_->queue.post([copy = entry.model->clone(), done = std::move(done)] {
        if (done) done(copy);
      });
      return;
    case State::Failed:
      shared_->queue.post([done = std::move(done)] {
        if (done) done(nullptr);
      });
      return;
    case State::Loading: entry.waiting.push_back(std::move(done)); return;
    case State::Absent: break;
  }
  entry.state = State::Loading;
  entry.waiting.push_back(std::move(done));
  ++shared_->loads;
  std::weak_ptr<Shared> weak = shared_;
  platform::TaskQueue* queue = &shared_->queue;
  // The job owns copies of the name and the content source and does not lock `weak`, so it can run
  // on another thread after the cache is gone. The lock is taken in the posted task, where it also
  // keeps Shared alive through finish() should a callback destroy the cache.
  auto job = [weak, queue, name, content = shared_->content] {
    auto result = std::make_shared<LoadedModel>(loadByName(content, name));
    queue->post([weak, name, result] {
      if (auto shared = weak.lock()) shared->finish(name, std::move(*result));
    });
  };
  if (shared_->background)
    shared_->background(std::move(job));
  else
    shared_->queue.post(std::move(job));
}

ModelCache::State ModelCache::state(const std::string& name) const {
  // Uses find, not [], so that asking about a name does not add an entry for it.
  auto it = shared_->entries.find(name);
  return it == shared_->entries.end() ? State::Absent : it->second.state;
}

std::string ModelCache::error(const std::string& name) const {
  auto it = shared_->entries.find(name);
  return it == shared_->entries.end() ? std::string() : it->second.error;
}

std::string ModelCache::warnings(const std::string& name) const {
  auto it = shared_->entries.find(name);
  return it == shared_->entries.end() ? std::string() : it->second.warnings;
}

int ModelCache::loadsStarted() const { return shared_->loads; }

}  // namespace gltf
