#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/data/dynamic/json_record.hpp"

namespace hexfall::fuzz {

/// Reads `data` as the stored text of a fresh `Record`. A readable text must survive a write and
/// a second read unchanged; an unreadable one must leave the record as it was.
template <class Record>
void CheckStoredText(const std::uint8_t* data, std::size_t size) {
    namespace Dynamic = vinto::core::Data::Dynamic;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Record record;
    const std::string fresh = Dynamic::ToJsonText(record);
    try {
        Dynamic::FromJsonText(text, record);
    } catch (const Dynamic::StoredFormatError&) {
        if (Dynamic::ToJsonText(record) != fresh)
            std::abort();  // a failed read changed the record
        return;
    }
    const std::string written = Dynamic::ToJsonText(record);
    Record again;
    Dynamic::FromJsonText(written, again);
    if (Dynamic::ToJsonText(again) != written)
        std::abort();  // what was written does not read back
}

}  // namespace hexfall::fuzz
