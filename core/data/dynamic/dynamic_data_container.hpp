#pragma once

#include <memory>
#include <vector>

#include "core/data/dynamic/chest/chests_data_container.hpp"
#include "core/data/dynamic/user/privacy_data.hpp"
#include "core/data/dynamic/user/user_data.hpp"
#include "core/managers/i_base_manager.hpp"

namespace vinto::core::Data::Static::Chest {
class ChestStaticData;
}

namespace vinto::core::Data::Dynamic {

/// Everything the game remembers between runs: the chest state, the consent state and the
/// player's record (`God`). Created once by the registry and owned by it; the three parts are
/// created with the container and never replaced (loading only overwrites their fields), so
/// listeners attached to their events stay valid for the whole run.
/// The persistence manager loads it and calls FirstInit() on a first start and Init() on
/// every start.
class DynamicDataContainer : public Managers::IBaseManager {
  public:
    DynamicDataContainer() : DynamicDataContainer(CreateUserData()) {}
    DynamicDataContainer(const DynamicDataContainer&) = delete;
    DynamicDataContainer& operator=(const DynamicDataContainer&) = delete;

    Chest::ChestsDataContainer Chests;
    User::PrivacyData Privacy;

    [[nodiscard]] User::UserData& God() { return *_god; }
    [[nodiscard]] const User::UserData& God() const { return *_god; }

    /// First start only, before Init(): grants the first-start chests.
    virtual void FirstInit();
    /// Every start: records the login time and grants first-start chests not yet opened.
    virtual void Init();

  protected:
    /// A constructor cannot reach an heir's override, so heirs hand their own record type to
    /// this constructor instead of overriding a factory.
    explicit DynamicDataContainer(std::unique_ptr<User::UserData> god);
    [[nodiscard]] static std::unique_ptr<User::UserData> CreateUserData();

    /// The common first-start chests, then those of the platform the build is for.
    void CheckAllFirstInitChests();
    /// Opens for the player every listed chest that was never opened (one whose price the
    /// player cannot pay stays unopened and is tried again at the next start).
    void CheckFirstInitChests(const std::vector<const Static::Chest::ChestStaticData*>& chests);

  private:
    std::unique_ptr<User::UserData> _god;
};

}  // namespace vinto::core::Data::Dynamic
