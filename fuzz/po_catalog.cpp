// Translation catalogues: any text either fails with an AssetError naming the line or gives a
// catalogue whose plural and ordinal rules pick a form in range for any number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/asset_error.hpp"
#include "engine/i18n/po_catalog.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto catalog = engine::i18n::ParsePo(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.po", "xx");
        for (long long n : {0LL, 1LL, 2LL, 5LL, 11LL, 21LL, 112LL, -1LL}) {
            const int form = catalog.plural.FormFor(n);
            const int ordinal = catalog.ordinal.FormFor(n);
            if (form < 0 || form >= catalog.plural.Count() || ordinal < 0 ||
                ordinal >= catalog.ordinal.Count())
                std::abort();
            for (const auto& [key, forms] : catalog.texts)
                (void)catalog.FindCounted(key, n);
        }
    } catch (const engine::AssetError&) {
    }
    return 0;
}
