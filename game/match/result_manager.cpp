#include "game/match/result_manager.hpp"

// Interface of the result questions; the answers are being written.
namespace vinto::game {

const Data::PlaceData* ResultManager::GetGodPlaceData() const {
    return nullptr;
}
int ResultManager::GetGodPlace() const {
    return 0;
}
bool ResultManager::GodWin() const {
    return false;
}
const core::Data::Static::Chest::ChestStaticData* ResultManager::GetGodReward() const {
    return nullptr;
}
std::vector<Data::PlaceData> ResultManager::GetRating() const {
    return {};
}

}  // namespace vinto::game
