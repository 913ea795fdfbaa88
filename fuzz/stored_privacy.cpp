// The "privacy" text: the consent state.
#include "core/data/dynamic/user/privacy_data.hpp"
#include "fuzz/stored_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hexfall::fuzz::CheckStoredText<vinto::core::Data::Dynamic::User::PrivacyData>(data, size);
    return 0;
}
