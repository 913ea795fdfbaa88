// The "chests" text: the chest opening state.
#include "core/data/dynamic/chest/chests_data_container.hpp"
#include "fuzz/stored_text.hpp"

// Readable and rejected texts both end in a return of 0; a failed check aborts inside
// CheckStoredText and never returns here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hexfall::fuzz::CheckStoredText<vinto::core::Data::Dynamic::Chest::ChestsDataContainer>(data,
                                                                                           size);
    return 0;
}
