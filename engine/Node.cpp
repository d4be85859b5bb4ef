// Node: hierarchy, activation and the transform with a cached world matrix.
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Quat.h"
#include "engine/World.h"

namespace engine {

// Keeps a tree of named nodes in which each parent owns its children and the World owns the roots.
// Local position, rotation and scale are the stored truth; the world matrix is derived from them
// on demand and cached behind a dirty flag that the setters spread to the descendants. World-space
// setters convert into the parent's space and go through the local setters, so they share that
// path. Activation likewise runs down the tree, and the World is told only when the effective
// state of the changed node flips.
Node::Node(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Node::~Node() {
    // Children and components go first, while this node is still whole.
    children_.clear();
    components_.clear();
}

std::string Node::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

Node* Node::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[index].get();
}

int Node::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    int from = SiblingIndex();
    if (from < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    // The index counts after the removal: moving A to 2 in A, B, C, D first leaves B, C, D and
    // then gives B, C, A, D.
    list.insert(list.begin() + index, std::move(owned));
}

Node* Node::FindChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// The path is relative to this node and leaves out its own name, unlike the result of Path(). An
// empty path returns the node itself, and a missing part ends the walk with null.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (node && !path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        node = node->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(node);
}

// A node counts as its own descendant here, which lets SetParent refuse a node as its own parent
// with the same test.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

void Node::RefreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& child : children_) child->RefreshActiveInHierarchy(activeInHierarchy_);
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent only activeSelf_ changes; activeInHierarchy_ stays false and the
    // world is not called.
    bool before = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    if (activeInHierarchy_ != before) world_->ApplyActivation(this, activeInHierarchy_);
}

void Node::SetParent(Node* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("[NODE] Cannot make '" + name_ + "' a child of its own descendant '" + parent->name_ + "'.");
        return;
    }
    // Read while parent_ still names the old parent, because all three are worked out through it.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = WorldScale();

    auto& from = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership is taken out of the slot first; erasing a slot that still held it would destroy
    // this node.
    std::unique_ptr<Node> owned = std::move(*it);
    from.erase(it);
    auto& to = parent ? parent->children_ : world_->roots_;
    to.push_back(std::move(owned));
    parent_ = parent;
    MarkDirty();

    if (keepWorldPlacement) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->WorldScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 becomes 3. Where the parent's scale is
        // almost zero the world value is kept, which avoids a division by zero.
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }

    bool before = activeInHierarchy_;
    RefreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    if (activeInHierarchy_ != before) world_->ApplyActivation(this, activeInHierarchy_);
}

void Node::MarkDirty() {
    if (worldDirty_) return;  // descendants of a dirty node are dirty already
    worldDirty_ = true;
    for (auto& child : children_) child->MarkDirty();
}

void Node::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Node::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Node::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
glm::vec3 Node::LocalEulerAngles() const { return Quat::EulerAngles(localRotation_); }
void Node::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }

const glm::mat4& Node::LocalToWorld() const {
    if (worldDirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (1, 0, 0), the point (1, 0, 0) lands on (3, 0, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        // Asking the parent first cleans the whole chain above, so no clean node is left under a
        // dirty one; the early return in MarkDirty depends on that.
        localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldDirty_ = false;
    }
    return localToWorld_;
}

glm::mat4 Node::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Node::Position() const { return glm::vec3(LocalToWorld()[3]); }

void Node::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(p, 1.0f)) : p);
}

// Built from the quaternions, not the matrix, so scale cannot leak into it.
glm::quat Node::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Node::SetRotation(const glm::quat& q) { SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q); }

glm::vec3 Node::EulerAngles() const { return Quat::EulerAngles(Rotation()); }
void Node::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Quat::Euler(degrees)); }

glm::vec3 Node::WorldScale() const { return parent_ ? parent_->WorldScale() * localScale_ : localScale_; }

void Node::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Node::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f)); }
glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}
glm::vec3 Node::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Node::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Node::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Node::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Node::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Node::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 f = target - Position();
    // A target closer than 1e-6 gives no usable direction, so the rotation stays as it is.
    if (glm::dot(f, f) < 1e-12f) return;
    SetRotation(Quat::LookRotation(f, up));
}

void Node::Translate(const glm::vec3& delta) { SetPosition(Position() + delta); }

void Node::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
    // Comes last, so the component already has its node and its owner when the world sees it.
    world_->RegisterComponent(raw);
}

}  // namespace engine
