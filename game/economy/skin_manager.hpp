#pragma once

#include <vector>

#include "core/data/static/resource_static_data.hpp"
#include "core/managers/i_base_manager.hpp"
#include "engine/core/component.hpp"
#include "game/economy/skin_type.hpp"

namespace vinto::game {

/// Which skins of each kind the shop shows, whether any is still locked, whether a random
/// unlock can be paid, the random unlock itself and selection of the skins worn. A skin is
/// shown when the player owns it, when no entry of the skin schedule
/// (GameParams.CurrentSkinsFilterByAttemptsCount) names it, or when the player's attempts reach
/// the last entry that names it. Works on the registry's catalogue and player record.
class SkinManager : public engine::Component, public core::Managers::IBaseManager {
  public:
    using Skin = core::Data::Static::ResourceStaticData;

    /// The shop list of the kind, in its order, keeping the skins the player may see.
    [[nodiscard]] std::vector<const Skin*> GetAvailableSkins(Data::SkinType type) const;
    /// Some available skin of the kind is not owned.
    [[nodiscard]] bool HasLockedSkins(Data::SkinType type) const;
    [[nodiscard]] bool HasLockedAnything() const;
    /// The kind's random-unlock chest can be opened now (false without one).
    [[nodiscard]] bool CanUnlockRandomSkin(Data::SkinType type) const;
    [[nodiscard]] bool CanUnlockAnything() const;
    /// Pays the kind's random-unlock chest, grants one available skin the player lacks (drawn
    /// uniformly), wears it and reports it. None, with nothing taken, when the price cannot be
    /// paid or every available skin is owned.
    const Skin* UnlockRandomSkin(Data::SkinType type);
    /// Wears the skin as the kind's current skin.
    void ActivateSkinByType(const Skin& skin, Data::SkinType type);
    /// Wears the skin as the first kind whose available list holds it; otherwise nothing.
    void ActivateSkin(const Skin& skin);
    /// The skin is the current character skin or the current text skin.
    [[nodiscard]] bool IsActiveSkin(const Skin& skin) const;
};

}  // namespace vinto::game
