// Services: the engine's services in one object, owned by the world (World::GetServices()).
//
// Each world has its own systems in the frame's named places — platform, UI, renderer, audio — and
// Renderer::Current(), UiSystem::Current() and EventSystem::Current() read those of World::Current(),
// the world whose frame runs. A second world starts with empty places: while its frame runs it sees
// none of the first world's renderer or interface. The systems are not owned; one that is destroyed
// leaves every world it was in.
//
// What the whole process has once — application settings, input, haptics, the random source, the
// preference store in use, the sound output and which world is current — lives in the one
// ProcessServices that every world's Services points to (Process()). It is made on first use, before
// any world (the command line sets the folders, the seed and the store first), and outlasts the
// last world, so a second world sees all of it as the first one left it. The class-level accessors
// (Input, Application, Haptics, RandomSource::Shared(), Prefs::Current(), AudioDevice::Shared(),
// World::Current()) forward to it.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class AudioDevice;
class Prefs;
class World;
class WorldSystem;
enum class SystemRole;

class ProcessServices {
public:
    static ProcessServices& Get();

    ProcessServices();
    ~ProcessServices();
    ProcessServices(const ProcessServices&) = delete;
    ProcessServices& operator=(const ProcessServices&) = delete;

    // A class's process-wide state, value-initialised on first use and kept here, so that one reset
    // clears it. T is usually private to the class that asks for it.
    template <class T>
    T& State();

    // The sound output, opened on demand.
    AudioDevice& Audio();

    // The preference store in use (not owned), or nullptr for the in-memory default one.
    Prefs*& Store() { return store_; }
    Prefs& DefaultStore();

    // The world whose frame runs, or the latest made; and how many worlds exist.
    World*& CurrentWorld() { return currentWorld_; }
    int WorldCount() const { return worlds_; }

    // Back to how the process started: every kept state value-initialised again, the sound output
    // closed and its followed worlds and warnings forgotten. The worlds and the store in use
    // are left alone: their owners make and unmake them.
    void ResetForTests();

private:
    friend class World;

    struct Kept {
        virtual ~Kept() = default;
        virtual void Reset() = 0;
    };
    template <class T>
    struct KeptState final : Kept {
        KeptState() : value() {}
        void Reset() override { value = T(); }  // in place: references to it stay good
        T value;
    };
    static std::size_t NewStateIndex();

    std::vector<std::unique_ptr<Kept>> kept_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<Prefs> defaultStore_;
    Prefs* store_ = nullptr;
    World* currentWorld_ = nullptr;
    int worlds_ = 0;
};

template <class T>
T& ProcessServices::State() {
    static const std::size_t index = NewStateIndex();
    if (index >= kept_.size() || !kept_[index]) {
        auto made = std::make_unique<KeptState<T>>();  // first: its making may keep other states
        if (index >= kept_.size()) kept_.resize(index + 1);
        kept_[index] = std::move(made);
    }
    return static_cast<KeptState<T>*>(kept_[index].get())->value;
}

class Services {
public:
    // The process's part, shared with every other world.
    static ProcessServices& Process() { return ProcessServices::Get(); }

    // The system in a role's place; nullptr when the place is empty (and for the program's role,
    // whose systems have no place of their own).
    WorldSystem* Service(SystemRole role) const;

private:
    friend class World;

    WorldSystem** Slot(SystemRole role);
    // Every named place, in frame order.
    std::array<WorldSystem**, 4> Places() { return {&platform_, &ui_, &renderer_, &audio_}; }

    WorldSystem* platform_ = nullptr;
    WorldSystem* ui_ = nullptr;
    WorldSystem* renderer_ = nullptr;
    WorldSystem* audio_ = nullptr;
};

}  // namespace engine
