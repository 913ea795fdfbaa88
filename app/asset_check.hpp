#pragma once

namespace engine {
class Engine;
}

namespace hexfall {

/// Before the first scene is built: reads every asset below the asset folder's Resources/ and
/// Scenes/ once, through the loaders the game uses (so nothing is parsed twice), and throws
/// engine::AssetError naming the first file the game needs that cannot be used: a scene,
/// template, material, the physics settings, a JSON resource, a texture or a font that is not
/// a regular file, does not parse or does not decode. A broken start stops here with exit 1
/// instead of running on without a menu or waiting for ever for a floor that never comes.
/// Icons and sounds are optional: a broken one is named in one warning and the game goes on
/// without it (the audio names a broken sound itself when it first plays it).
void CheckAssets(engine::Engine& engine);

}  // namespace hexfall
