#include "app/component_registration.hpp"

#include "engine/core/component_types.hpp"
#include "game/gm.hpp"

namespace hexfall {

void RegisterComponents(engine::ComponentTypes& types) {
    types.Register<vinto::game::GM>("GM");
}

}  // namespace hexfall
