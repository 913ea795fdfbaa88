#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class FieldReader;
}
namespace engine::ui {
class Text;
}
namespace vinto::core::Data::Dynamic::User {
class UserData;
}

namespace vinto::core::UI {

/// Shows how much of one resource the player owns, as a whole number. While enabled it follows
/// the player record (the dynamic data container's God, found through the registry) and
/// updates on every change of it. With HideOnZero it hides its object at amount 0; a hidden
/// counter stops following the record, so it shows again only when its object is re-enabled.
class ResourceCounter : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> Field;
    std::string ResourceIdent;
    bool HideOnZero = false;

    void UpdateCount();

    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(engine::FieldReader& fields) override;

  private:
    Data::Dynamic::User::UserData* _god = nullptr;
    engine::SubscriptionId _subscription = 0;
};

}  // namespace vinto::core::UI
