#pragma once

namespace engine {
class ComponentTypes;
}

namespace hexfall {

/// Every component type that scene and template files may name.
void RegisterComponents(engine::ComponentTypes& types);

}  // namespace hexfall
