#pragma once

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace engine::camera {

/// The main camera: the first active object tagged "MainCamera", searching the scene's roots and
/// then the objects that survive loads, each hierarchy in pre-order. nullptr when there is none.
Object* FindMainCamera(Engine& engine);

}  // namespace engine::camera
