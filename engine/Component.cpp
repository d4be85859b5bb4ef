// Component: enabling, routines and type names.
#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// Ties a component to the world of its node: enabling, routines and the final unregistering are
// all passed on to that world. Most calls check for a node first, but GetWorld needs one.
Component::~Component() {
    if (node_) node_->GetWorld().UnregisterComponent(this);
}

World& Component::GetWorld() const { return node_->GetWorld(); }

// Without a node only the flag is stored. Disabling reaches the world only if enabledState_ shows
// the component was really activated.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!node_) return;
    if (enabled) {
        node_->GetWorld().ActivateComponent(this);
    } else if (enabledState_) {
        node_->GetWorld().DeactivateComponent(this, false);
    }
}

bool Component::IsLive() const { return enabledState_ && node_ && node_->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!node_ || !node_->ActiveInHierarchy() || IsDestroyed()) {
        Log::Error("[ROUTINE] A routine could not be started because the node '" +
                   (node_ ? node_->Name() : std::string("?")) + "' is inactive.");
        return {};
    }
    return node_->GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (node_ && handle) node_->GetWorld().Routines().StopOwned(handle.Id(), this);
}

void Component::StopAllRoutines() {
    if (node_) node_->GetWorld().Routines().StopAll(this);
}

std::string Component::TypeName() const { return ShortTypeName(typeid(*this)); }

// "engine::Node" becomes "Node". Template names stay whole, since cutting "Ref<engine::Node>" at
// the last "::" would leave "Node>". The demangled buffer is malloc'ed, hence the free.
std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    std::size_t colon = name.rfind("::");
    if (colon != std::string::npos && name.find('<') == std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace engine
