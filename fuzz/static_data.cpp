// The designer catalogue's loader: any text is a loaded catalogue or an engine::AssetError
// naming the file; nothing else (no crash, no other exception, no stack overflow, no hang on
// the values it holds).
#include <cstdint>
#include <string_view>

#include "engine/core/asset_error.hpp"
#include "engine/core/resources.hpp"
#include "game/economy/game_static_data_container.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const nlohmann::json document = engine::Resources::ParseText(text, "StaticData.json");
        vinto::game::GameStaticDataContainer catalogue;
        catalogue.Load(document, "StaticData.json");
        (void)catalogue.Summary();
    } catch (const engine::AssetError&) {
    }
    return 0;
}
