/*
 * Gives every texture built from an image the next id of an atomic counter, starting at 1, and
 * raises its version on SetImage so the renderer uploads again.
 */
#include "engine/render/texture.hpp"

#include <atomic>

namespace engine::render {
namespace {

std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Texture::Texture(Image image, TextureFilter filter, TextureWrap wrap)
    : _image(std::move(image)), _filter(filter), _wrap(wrap), _id(NextTextureId()) {}

void Texture::SetImage(Image image) {
    _image = std::move(image);
    ++_version;
}

}  // namespace engine::render
