// The template reader: any text is an object hierarchy built from it (every component of the
// game registered, each reading its fields) or an engine::AssetError naming the file; nothing
// else. The hierarchy is built below an inactive object, so only the reading runs, not the
// components' own start-up.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/component_registration.hpp"
#include "engine/core/asset_error.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/template.hpp"

namespace {

struct Host {
    Host() {
        engine::log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::EngineConfig config;
        config.headless = true;
        // No assets: a reference to a material or a template is a missing file.
        config.assetDir = std::filesystem::temp_directory_path() / "hexfall-fuzz-no-assets";
        engine = std::make_unique<engine::Engine>(config);
        hexfall::RegisterComponents(engine->GetComponentTypes());
        parent = &engine->CreateObject("Fuzz");
        parent->SetActive(false);
    }
    std::unique_ptr<engine::Engine> engine;
    engine::Object* parent = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Host host;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Template source;
    source.path = "Prefabs/Fuzz";
    source.file = "Fuzz.json";
    try {
        source.root = engine::Resources::ParseText(text, source.file);
        if (!source.root.is_object())
            return 0;
        engine::Object& built = host.engine->Instantiate(source, &host.parent->GetTransform());
        host.engine->DestroyImmediate(built);
    } catch (const engine::AssetError&) {
    }
    return 0;
}
