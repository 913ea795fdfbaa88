#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/image.hpp"

namespace engine::render {

enum class TextureFilter : std::uint8_t { Point, Linear };
enum class TextureWrap : std::uint8_t { Clamp, Repeat };

/// A picture for materials, kept on the CPU; the renderer uploads it on first use and again
/// whenever Version() changes. Shared between materials through std::shared_ptr.
class Texture {
  public:
    Texture(Image image, TextureFilter filter = TextureFilter::Linear,
            TextureWrap wrap = TextureWrap::Repeat);

    [[nodiscard]] const Image& GetImage() const { return _image; }
    [[nodiscard]] int Width() const { return _image.width; }
    [[nodiscard]] int Height() const { return _image.height; }
    [[nodiscard]] TextureFilter Filter() const { return _filter; }
    [[nodiscard]] TextureWrap Wrap() const { return _wrap; }
    /// Replaces the pixels (and size).
    void SetImage(Image image);

    [[nodiscard]] std::uint64_t Id() const { return _id; }
    [[nodiscard]] std::uint64_t Version() const { return _version; }

    std::string name;

  private:
    Image _image;
    TextureFilter _filter;
    TextureWrap _wrap;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

}  // namespace engine::render
