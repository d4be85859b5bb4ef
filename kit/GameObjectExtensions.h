// GameObjectExtensions: the subtree component lookups of TransformExtensions, called on a node's
// object. Stateless; results are in depth-first pre-order.
#pragma once

#include <vector>

#include "kit/TransformExtensions.h"

class GameObjectExtensions {
public:
    template <class T>
    using Filter = TransformExtensions::Filter<T>;

    // Every component of the kind on the object and its descendants; the filter skips the object.
    template <class T>
    static std::vector<T*> GetComponentsInALL(engine::Node* object, const Filter<T>& filter = nullptr) {
        return TransformExtensions::GetComponentsInALL<T>(object, filter);
    }
    // Every component of the kind on the object's descendants that passes the filter.
    template <class T>
    static std::vector<T*> GetComponentsInALLChildren(engine::Node* object, const Filter<T>& filter = nullptr) {
        return TransformExtensions::GetComponentsInALLChildren<T>(object, filter);
    }
};
