/*
 * Subscribes to the player record while enabled and rewrites the label from the record's current
 * amount on each change.
 */
#include "core/ui/widgets/resource_counter.hpp"

#include "core/data/dynamic/dynamic_data_container.hpp"
#include "core/managers/game_manager.hpp"
#include "engine/core/field_reader.hpp"
#include "engine/ui/text.hpp"

namespace vinto::core::UI {

void ResourceCounter::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("Field", Field);
    fields.Read("ResourceIdent", ResourceIdent);
    fields.Read("HideOnZero", HideOnZero);
}

void ResourceCounter::OnEnable() {
    auto* registry = Managers::GameManager::instance();
    if (!registry)
        throw Managers::NotImplementedError("ResourceCounter: there is no manager registry");
    _god = &registry->GetManager<Data::Dynamic::DynamicDataContainer>()->God();
    _subscription = _god->UserDataChangedEvent.Subscribe([this] { UpdateCount(); });
    // Shows the amount before any change event arrives. It must follow the subscription: hiding at
    // zero can disable the component here, and OnDisable needs the stored id to unsubscribe.
    UpdateCount();
}

void ResourceCounter::OnDisable() {
    if (_god)
        _god->UserDataChangedEvent.Unsubscribe(_subscription);
    _god = nullptr;
    _subscription = 0;
}

void ResourceCounter::UpdateCount() {
    if (!_god)
        return;
    const int amount = _god->GetResourceAmount(ResourceIdent);
    if (Field)
        Field->SetText(std::to_string(amount));
    // Kept last because hiding can run OnDisable, which clears _god. Amount 0 hides the object
    // only with HideOnZero set.
    GetGameObject().SetActive(amount != 0 || !HideOnZero);
}

}  // namespace vinto::core::UI
