// Services: a world's engine services in one object, owned by the world (World::GetServices()). It
// holds the systems in the frame's named places — platform, UI, renderer, audio — and the class-level
// accessors Renderer::Current(), UiSystem::Current() and EventSystem::Current() read the services of
// World::Current(), the world whose frame runs. Every world has its own: a second world starts with
// empty places and, while its frame runs, sees none of the first world's renderer or interface.
// The systems are not owned; one that is destroyed leaves every world it was in.
#pragma once

namespace engine {

class WorldSystem;
enum class SystemRole;

class Services {
public:
    // The system in a role's place; nullptr when the place is empty (and for the program's role,
    // whose systems have no place of their own).
    WorldSystem* Service(SystemRole role) const;

private:
    friend class World;

    WorldSystem** Slot(SystemRole role);

    WorldSystem* platform_ = nullptr;
    WorldSystem* ui_ = nullptr;
    WorldSystem* renderer_ = nullptr;
    WorldSystem* audio_ = nullptr;
};

}  // namespace engine
