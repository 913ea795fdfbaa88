/*
 * Walks the asset folders and puts each regular file through the loader that fits its extension
 * and top folder, discarding the result, since only success or failure matters here. CheckAssets
 * drives both walks: Resources recursively through CheckResource, then Scenes one level deep.
 * IsPlainFile comes before any loader, so nothing is opened until its type is known. The first
 * exception ends the whole check, while broken icons and optional non-regular files only log a
 * warning.
 */
#include "app/asset_check.hpp"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/asset_error.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_settings.hpp"
#include "engine/render/image.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/renderer.hpp"
#include "engine/text/text_system.hpp"

namespace hexfall {
namespace {

namespace fs = std::filesystem;

/// `file` below `root` as a resource path: "Prefabs/Windows/StartWindow" (no extension).
std::string ResourcePath(const fs::path& root, const fs::path& file) {
    // The path is worked out from the text alone, without touching the disk. Only the last
    // extension goes, so a.b.json becomes a.b, and the forward slashes of generic_string are what
    // Below compares against.
    fs::path relative = file.lexically_relative(root);
    relative.replace_extension();
    return relative.generic_string();
}

// The size test guards the index after it. With the folder Prefabs, "Prefabs/A" passes, but
// "Prefabs" itself and "PrefabsOld/A" do not.
bool Below(const std::string& path, std::string_view folder) {
    return path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/';
}

/// Runs `load`; a plain runtime error (a font or picture library's) becomes an asset error
/// naming `file`.
template <class F>
void Use(const fs::path& file, F&& load) {
    try {
        load();
    } catch (const engine::AssetError&) {
        // An asset error already carries its file, so it passes unchanged; this handler stands
        // first so that the wrapping below never gets it.
        throw;
    } catch (const std::runtime_error& e) {
        // The libraries' messages name the file themselves; the asset error names it once.
        std::string why = e.what();
        // The message "/a/x.png: bad header" is cut to "bad header", and a message with neither
        // prefix is kept whole.
        for (const std::string& named :
             {"font: cannot open " + file.string() + ": ", file.string() + ": "})
            if (why.starts_with(named))
                why.erase(0, named.size());
        throw engine::AssetError(file.string(), "", "", why);
    }
}

void CheckResource(engine::Engine& engine, const fs::path& root, const fs::path& file) {
    engine::Resources& resources = engine.GetResources();
    const std::string path = ResourcePath(root, file);
    const std::string extension = file.extension().string();
    // Extensions are compared case-sensitively, and a file with any extension not handled here is
    // passed over unread.
    if (extension == ".json") {
        if (Below(path, "Prefabs")) {
            (void)resources.LoadTemplate(path);
        } else if (Below(path, "Materials")) {
            Use(file, [&] {
                (void)engine.GetSubsystem<engine::render::Renderer>().Assets().LoadMaterial(path);
            });
        } else if (path == "PhysicsSettings") {
            (void)engine::physics::PhysicsSettings::FromJson(*resources.LoadJson(path),
                                                             file.string());
        } else {
            (void)resources.LoadJson(path);
        }
    } else if (extension == ".png") {
        if (Below(path, "Icons")) {
            // Caught here instead of going through Use, so that the walk carries on with the next
            // file.
            try {
                (void)engine::render::LoadPng(file);
            } catch (const std::runtime_error& e) {
                engine::log::Warning(std::string("Icon ") + e.what() + "; shown without it");
            }
        } else {
            Use(file, [&] { (void)engine::render::LoadPng(file); });
        }
    } else if (extension == ".ttf" || extension == ".ttc") {
        Use(file, [&] { (void)engine.GetSubsystem<engine::text::TextSystem>().GetFont(path); });
    }
}

/// Nothing in the asset folders may be a FIFO or a device: reading one would wait for ever or
/// never end.
bool IsPlainFile(const fs::directory_entry& entry, bool optional) {
    // With an error code these queries return false instead of throwing, so an entry whose type
    // cannot be read, such as a dangling link, is treated as not regular.
    std::error_code error;
    if (entry.is_directory(error))
        return false;
    if (entry.is_regular_file(error))
        return true;
    if (!optional)
        throw engine::AssetError(entry.path().string(), "", "", "not a regular file");
    engine::log::Warning(entry.path().string() +
                         ": not a regular file; the game goes on without it");
    return false;
}

}  // namespace

void CheckAssets(engine::Engine& engine) {
    engine::Resources& resources = engine.GetResources();
    const fs::path resourceRoot = resources.AssetDir() / "Resources";
    std::error_code error;
    // A missing folder or a failed step sets the error and ends the loop just as the last entry
    // does; the test after the loop tells the two apart.
    for (fs::recursive_directory_iterator it(resourceRoot, error), end; !error && it != end;
         it.increment(error)) {
        const std::string path = ResourcePath(resourceRoot, it->path());
        const bool optional = Below(path, "Icons") || Below(path, "Sounds");
        if (IsPlainFile(*it, optional))
            CheckResource(engine, resourceRoot, it->path());
    }
    if (error)
        throw engine::AssetError(resourceRoot.string(), "", "",
                                 "cannot list it: " + error.message());
    const fs::path sceneRoot = resources.AssetDir() / "Scenes";
    for (fs::directory_iterator it(sceneRoot, error), end; !error && it != end;
         it.increment(error)) {
        // The type is tested before the extension, so a non-regular entry throws here whatever its
        // name; subfolders are skipped.
        if (IsPlainFile(*it, false) && it->path().extension() == ".json")
            (void)resources.LoadScene(it->path().stem().string());
    }
    if (error)
        throw engine::AssetError(sceneRoot.string(), "", "", "cannot list it: " + error.message());
}

}  // namespace hexfall
