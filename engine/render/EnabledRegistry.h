// EnabledRegistry: the enabled components of one kind (mesh renderers, cameras, lights), so the
// renderer finds them each frame without walking the scene. Components add themselves on enable and
// remove themselves on disable and destruction; each keeps its slot for a constant-time removal.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class EnabledRegistry {
public:
    EnabledRegistry() = delete;

    static void Add(T* item, int& slot) {
        if (slot >= 0) return;
        auto& items = List();
        slot = static_cast<int>(items.size());
        items.push_back(item);
    }
    static void Remove(T* item, int& slot) {
        auto& items = List();
        if (slot < 0 || slot >= static_cast<int>(items.size()) || items[slot] != item) {
            slot = -1;
            return;
        }
        T* last = items.back();
        items[slot] = last;
        last->registrySlot_ = slot;
        items.pop_back();
        slot = -1;
    }
    // In no particular order; order by T::Serial() where it matters.
    static const std::vector<T*>& Items() { return List(); }

    // A number that grows with each component made, for stable ordering.
    static std::uint64_t NextSerial() {
        static std::uint64_t next = 1;
        return next++;
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> items;
        return items;
    }
};

// A creation serial: each object draws the next number of its kind when it is made, and a copy
// draws its own, so the compiler's copy constructor can copy everything else.
template <class T>
class CreationSerial {
public:
    CreationSerial() : value_(EnabledRegistry<T>::NextSerial()) {}
    CreationSerial(const CreationSerial&) : CreationSerial() {}
    CreationSerial& operator=(const CreationSerial&) { return *this; }
    operator std::uint64_t() const { return value_; }

private:
    std::uint64_t value_;
};

}  // namespace engine
