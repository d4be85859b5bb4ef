// Services: the places of a world's services.
#include "engine/Services.h"

#include "engine/World.h"

namespace engine {

WorldSystem** Services::Slot(SystemRole role) {
    switch (role) {
        case SystemRole::Platform:
            return &platform_;
        case SystemRole::Ui:
            return &ui_;
        case SystemRole::Render:
            return &renderer_;
        case SystemRole::Audio:
            return &audio_;
        case SystemRole::Program:
            break;
    }
    return nullptr;
}

WorldSystem* Services::Service(SystemRole role) const {
    WorldSystem** slot = const_cast<Services*>(this)->Slot(role);
    return slot ? *slot : nullptr;
}

}  // namespace engine
