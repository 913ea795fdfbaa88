/*
 * Searches the engine's root lists depth-first for an active object with the camera tag, afresh on
 * each call.
 */
#include "engine/camera/main_camera.hpp"

#include "engine/core/engine.hpp"

namespace engine::camera {
namespace {

Object* FindTagged(Object& object) {
    // An inactive object ends the search of its whole subtree, since nothing below it can be
    // active in the hierarchy.
    if (!object.ActiveInHierarchy())
        return nullptr;
    if (object.tag == "MainCamera")
        return &object;
    for (Transform* child : object.GetTransform().Children())
        if (Object* found = FindTagged(child->GetGameObject()))
            return found;
    return nullptr;
}

}  // namespace

Object* FindMainCamera(Engine& engine) {
    for (const auto* roots : {&engine.RootObjects(), &engine.PersistentRootObjects()})
        for (Object* root : *roots)
            if (Object* found = FindTagged(*root))
                return found;
    return nullptr;
}

}  // namespace engine::camera
