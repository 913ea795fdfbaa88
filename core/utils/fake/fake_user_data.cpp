#include "core/utils/fake/fake_user_data.hpp"

// Interface of the pretend players; the nickname tables are being written.
namespace vinto::core::Utils::Fake {

FakeUserData FakeUserData::GetRandom(engine::Random&) {
    return {"Player", "en"};
}

}  // namespace vinto::core::Utils::Fake
