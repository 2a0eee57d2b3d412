/*
 * Runs one scene: it owns the components and the node tree, steps them once per Tick and removes
 * what was destroyed at the end of the frame. Destroy only marks, cancels and queues; the objects
 * stay in memory until FlushDestroyed, so references held during a frame remain valid. Nodes and
 * components draw their ids from one counter, and the scheduler, tweens and input refer to them by
 * id. Begin must come before the first frame's work, and Tick makes sure of it.
 */
#include "engine/Scene.hpp"

#include <algorithm>

#include "engine/Game.hpp"
#include "engine/Services.hpp"

namespace engine {

namespace {
// The cosmetic stream is kept apart from the rules' stream so that effects never change outcomes.
constexpr std::uint64_t kCosmeticSeedSalt = 0xC05E71C5ull;
// The smallest canvas: a host size of 960 x 1000 gives 960 x 1280.
constexpr float kReferenceWidth = 720;
constexpr float kReferenceHeight = 1280;
}  // namespace

Scene::Scene(std::string name, int buildIndex, platform::Services& services, std::uint64_t seed,
             Game* game)
    : _name(std::move(name)),
      _buildIndex(buildIndex),
      _services(services),
      _game(game),
      _log(services.log ? services.log : &_ownLog),
      _seed(seed),
      _random(seed),
      _cosmeticRandom(seed ^ kCosmeticSeedSalt),
      _scheduler(_time, *_log),
      _root(std::make_unique<Node>(*this, nullptr, "Canvas")),
      _tweens(*this),
      _events(*this) {
    // Zero anchors and pivot put the canvas origin at the bottom left, since y grows upwards.
    _root->anchorMin = _root->anchorMax = {0, 0};
    _root->pivot = {0, 0};
    // The host may give a larger canvas for a screen of another shape, never a smaller one.
    _root->sizeDelta = {std::max(kReferenceWidth, services.canvasWidth),
                        std::max(kReferenceHeight, services.canvasHeight)};
    _scheduler.SetOwnerNamer([this](OwnerId owner) { return OwnerName(owner); });
}

Scene::~Scene() {
    _tearingDown = true;
    for (auto& c : _components) {
        if (!c->_destroyed) {
            // Set before the call, so Alive() is already false and a Destroy of itself from
            // OnDestroy does nothing.
            c->_destroyed = true;
            c->OnDestroy();
        }
    }
    _root.reset();
    _components.clear();
}

NodeId Scene::RegisterNode(Node& node) {
    NodeId id = _nextId++;
    _nodes[id] = &node;
    return id;
}

void Scene::UnregisterNode(NodeId id) {
    _nodes.erase(id);
    // During teardown everything goes at once, so clearing up after single nodes is skipped.
    if (!_tearingDown) {
        _tweens.KillTarget(id);
        _events.ForgetNode(id);
    }
}

Node* Scene::FindNode(NodeId id) const {
    auto it = _nodes.find(id);
    return it == _nodes.end() ? nullptr : it->second;
}

Node* Scene::Find(std::string_view path) const {
    std::string_view rootName = _root->Name();
    if (path == rootName) return _root.get();
    // The name must be followed by a slash: "Canvas/Shop/Title" searches for "Shop/Title" below
    // the root, while "Canvas2/Shop" finds nothing.
    if (path.size() > rootName.size() && path.substr(0, rootName.size()) == rootName &&
        path[rootName.size()] == '/')
        return _root->Find(path.substr(rootName.size() + 1));
    return nullptr;
}

void Scene::Attach(std::unique_ptr<Component> component, Node* node,
                   const std::type_index* single) {
    Component& c = *component;
    c._scene = this;
    c._node = node;
    c._id = _nextId++;
    if (node) node->_components.push_back(&c);
    _byId[c._id] = &c;
    // A later component of the same type takes over the slot.
    if (single) _singletons[*single] = &c;
    _components.push_back(std::move(component));
    if (node && node->_destroying) {
        // It goes with its node at the end of the frame, before it ever runs.
        Destroy(c);
        return;
    }
    // Before Begin the Awake is held back, so that the components of the initial build all exist
    // when the first one runs.
    if (_begun) {
        c._awoken = true;
        c.Awake();
    }
}

bool Scene::Alive(OwnerId owner) const {
    auto it = _byId.find(owner);
    return it != _byId.end() && !it->second->IsDestroyed();
}

std::string Scene::OwnerName(OwnerId owner) const {
    auto it = _byId.find(owner);
    if (it == _byId.end()) return "a destroyed owner";
    const Component& c = *it->second;
    std::string name = c.TypeName();
    if (c.GetNode()) name += " on " + c.GetNode()->Path();
    return name;
}

void Scene::Begin() {
    if (_begun) return;
    _begun = true;
    // Components created by an Awake are awoken by Attach itself.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        // Looked up by index with the size read again each round, because an Awake may attach
        // components and move the vector's storage.
        Component& c = *_components[i];
        if (!c._awoken && !c._destroyed) {
            c._awoken = true;
            c.Awake();
        }
    }
}

void Scene::StartNewComponents() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        // An inactive or disabled component is passed over and tried again next frame, so its
        // Start waits until it is first active.
        if (c._started || c._destroyed || !c.IsActiveAndEnabled()) continue;
        c._started = true;
        c.Start();
    }
}

void Scene::Tick(double realSeconds) {
    Begin();
    _time.BeginFrame(realSeconds);
    StartNewComponents();
    // Layout comes before input so that hits are tested against the current grid positions.
    _root->ApplyLayout();
    _events.Process();
    // Components created during the updates get their Start on the next frame.
    std::size_t count = _components.size();
    // The count stays valid because the list shrinks only in FlushDestroyed, after this loop.
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *_components[i];
        if (c._started && !c._destroyed && c.IsActiveAndEnabled()) c.Update();
    }
    _scheduler.Step();
    _tweens.Step(_time.deltaTime, _time.unscaledDeltaTime);
    // Updates, routines and tweens may have changed the tree, so grids are placed again before
    // drawing.
    _root->ApplyLayout();
    FlushDestroyed();
}

// Disabled components and those on inactive nodes are told too; only destroyed ones are left out.
void Scene::SendApplicationPause(bool paused) {
    for (std::size_t i = 0; i < _components.size(); ++i)
        if (!_components[i]->_destroyed) _components[i]->OnApplicationPause(paused);
}

void Scene::SendApplicationQuit() {
    for (std::size_t i = 0; i < _components.size(); ++i)
        if (!_components[i]->_destroyed) _components[i]->OnApplicationQuit();
}

void Scene::LoadScene(int index) {
    if (_game)
        _game->LoadScene(index);
    else
        GetLog().Error("Scene " + std::to_string(index) + " cannot load: no game runs this scene.");
}

void Scene::LoadScene(std::string_view name) {
    if (_game)
        _game->LoadScene(name);
    else
        GetLog().Error("Scene \"" + std::string(name) + "\" cannot load: no game runs this scene.");
}

void Scene::Destroy(Component& component) {
    // The early return keeps a component from being queued, and so deleted, twice.
    if (component._destroyed) return;
    component._destroyed = true;
    _scheduler.CancelOwner(component._id);
    _tweens.KillOwner(component._id);
    _destroyedComponents.push_back(&component);
}

void Scene::Destroy(Node& node) {
    if (node._destroying) return;
    if (&node == _root.get()) {
        GetLog().Error("The canvas root cannot be destroyed.");
        return;
    }
    // Mark the whole subtree now: from this moment nothing there is hit, found or updated.
    std::vector<Node*> stack{&node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->_destroying = true;
        _tweens.KillTarget(n->_id);
        _events.ForgetNode(n->_id);
        for (Component* c : n->_components) Destroy(*c);
        for (auto& child : n->_children) stack.push_back(child.get());
    }
    // Only the top node is queued, as its subtree is deleted with it. The id is kept instead of a
    // pointer, so the flush can tell when the node has already gone.
    _destroyedNodes.push_back(node._id);
}

void Scene::NodeDeactivated(Node& node) {
    std::vector<Node*> stack{&node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Only routines stop here; delayed calls of these components are left alone.
        for (Component* c : n->_components) _scheduler.StopRoutinesOf(c->_id);
        for (auto& child : n->_children)
            if (child->_activeSelf) stack.push_back(child.get());
    }
}

void Scene::DestroyNow(Component& component) {
    // Runs first, while the component can still be found by type, by id and on its node. It is
    // called even if Awake never was.
    component.OnDestroy();
    for (auto it = _singletons.begin(); it != _singletons.end();) {
        // Compared by instance, so a slot that a newer component has taken over stays.
        if (it->second == &component)
            it = _singletons.erase(it);
        else
            ++it;
    }
    if (Node* n = component._node) {
        auto& list = n->_components;
        list.erase(std::remove(list.begin(), list.end(), &component), list.end());
    }
    _byId.erase(component._id);
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; loop until nothing is pending.
    while (!_destroyedComponents.empty() || !_destroyedNodes.empty()) {
        std::vector<Component*> components;
        // Swapped out so that whatever an OnDestroy queues lands in a fresh list and is handled in
        // the next round.
        components.swap(_destroyedComponents);
        for (Component* c : components) DestroyNow(*c);
        if (!components.empty()) {
            // Moving the survivors out leaves the dying behind: with A, B, C and B destroyed, kept
            // holds A and C, and B is the one non-null entry left for dying.
            std::vector<std::unique_ptr<Component>> kept;
            kept.reserve(_components.size());
            for (auto& c : _components) {
                if (std::find(components.begin(), components.end(), c.get()) == components.end())
                    kept.push_back(std::move(c));
            }
            std::vector<std::unique_ptr<Component>> dying;
            for (auto& c : _components)
                if (c) dying.push_back(std::move(c));
            _components.swap(kept);
            dying.clear();  // component destructors run here, after the bookkeeping
        }
        // Nodes follow the components, because DestroyNow still has to take each component off its
        // node's list.
        std::vector<NodeId> nodes;
        nodes.swap(_destroyedNodes);
        for (NodeId id : nodes) {
            // A node inside an already removed subtree went with it.
            Node* n = FindNode(id);
            if (!n) continue;
            Node* parent = n->_parent;
            if (!parent) continue;
            auto& siblings = parent->_children;
            auto it = std::find_if(siblings.begin(), siblings.end(),
                                   [n](const std::unique_ptr<Node>& p) { return p.get() == n; });
            if (it != siblings.end()) {
                // Taken out of the parent's list before it is deleted, so the node's destructor
                // never runs in the middle of the erase.
                std::unique_ptr<Node> dead = std::move(*it);
                siblings.erase(it);
                dead.reset();
            }
        }
    }
}

}  // namespace engine
