/*
 * Turns a list of renderers into draw batches in three passes. The first drops what is not drawn
 * and records an item with its grouping keys and distance; the second packs group, depth and
 * transparency into one integer per item and sorts by it; the third walks that order, writing
 * instances and opening a batch whenever the next item cannot join the last one. Each batch's
 * instances are therefore one contiguous range of the instance array.
 */
#include "engine/render/render_queue.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/core/object.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/occlusion_fade.hpp"

namespace engine::render {
namespace {

bool IsTransparent(Shading s) {
    return s == Shading::Transparent;
}

// Zero scales cancel the geometry's coordinates, leaving the single one. Other layouts get the
// identity, so coordinates pass through unchanged.
Vec4 UvTransformOf(const Mesh& mesh) {
    if (mesh.GetUvLayout() == UvLayout::Uniform) {
        const Vec2 uv = mesh.UniformUv();
        return {0.0f, 0.0f, uv.x, uv.y};
    }
    return {1.0f, 1.0f, 0.0f, 0.0f};
}

}  // namespace

void RenderQueue::Build(std::span<MeshRenderer* const> renderers, const Frustum* frustum, Vec3 eye,
                        const OcclusionFade* fade) {
    _items.clear();
    _batches.clear();
    _instances.clear();
    _culled = 0;
    static const Material kDefaultMaterial{};
    std::uint32_t order = 0;
    for (const MeshRenderer* r : renderers) {
        const Mesh* mesh = r->GetDrawnMesh();
        if (!mesh || mesh->VertexCount() == 0)
            continue;
        const Bounds bounds = r->WorldBounds();
        if (frustum && !frustum->Intersects(bounds)) {
            ++_culled;
            continue;
        }
        float fadeAlpha = 1.0f;
        // Hierarchies are tested first, so their alpha wins for an object that also stands in the
        // cylinder.
        if (fade && fade->InFadedHierarchy(r->GetTransform()))
            fadeAlpha = fade->hierarchyAlpha;
        else if (fade && fade->Covers(eye, bounds.center, r->GetGameObject().Layer()))
            fadeAlpha = fade->alpha;
        const bool faded = fadeAlpha < 1.0f;
        // Fully faded renderers are left out without counting as culled.
        if (faded && fadeAlpha <= 0.0f)
            continue;
        const Material& m = r->SharedMaterial() ? *r->SharedMaterial() : kDefaultMaterial;
        Item item;
        item.faded = faded;
        item.fadeAlpha = fadeAlpha;
        item.renderer = r;
        item.mesh = mesh;
        const bool own = mesh->GetUvLayout() == UvLayout::PerVertex;
        // Geometry ids and mesh ids come from separate counters; bit 55 tells them apart. Bit
        // 54 keeps one-coordinate copies apart from the geometry's own coordinates: they are
        // shaded differently.
        const std::uint64_t uniform = mesh->GetUvLayout() == UvLayout::Uniform ? 1ull << 54 : 0;
        // Shading sits from bit 56 up and the id in the low bits, which relies on ids staying
        // below bit 54. Geometry 7 contributes 7 with its own coordinates and 7 | 1<<54 with a
        // uniform one.
        item.key0 = (static_cast<std::uint64_t>(m.shading) << 56) ^
                    (own ? (mesh->Id() | (1ull << 55)) : (mesh->Geometry().id | uniform));
        item.key1 = m.texture ? m.texture->Id() : 0;
        item.order = order++;
        item.distance = glm::length(bounds.center - eye);
        _items.push_back(item);
    }
    // Opaque first, grouped by key in order of first appearance and near to far inside a group
    // (software rasterisers skip hidden fragments that way); transparent surfaces back to
    // front, neighbours with equal keys still merged.
    std::unordered_map<std::uint64_t, std::uint32_t> firstSeen;
    // A group's number is the order of its first item. Should two keys mix to the same value,
    // their items only interleave, since joining a batch compares the real fields.
    auto groupOf = [&](const Item& item) {
        const std::uint64_t key = item.key0 * 0x9e3779b97f4a7c15ull ^ item.key1;
        return firstSeen.try_emplace(key, item.order).first->second;
    };
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sortKeys;
    sortKeys.reserve(_items.size());
    for (std::uint32_t i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        const Material* m = item.renderer->SharedMaterial().get();
        const bool transparent = item.faded || (m && IsTransparent(m->shading));
        // Non-negative floats order like their bits.
        const float d = std::max(item.distance, 0.0f);
        std::uint32_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        // Bit 63 puts transparent items last, and inverting the depth bits reverses their order:
        // distance 2 gives 0xBFFFFFFF, below 0xC07FFFFF for distance 1, so the farther is drawn
        // first. An opaque item of group 2 at distance 1 gets 0x00000002'3F800000.
        const std::uint64_t k = transparent
                                    ? (1ull << 63) | static_cast<std::uint64_t>(~bits)
                                    : (static_cast<std::uint64_t>(groupOf(item)) << 32) | bits;
        sortKeys.emplace_back(k, i);
    }
    // Stable, so items at equal depth keep the renderers' order.
    std::stable_sort(sortKeys.begin(), sortKeys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    _instances.reserve(_items.size());
    for (const auto& [sortKey, index] : sortKeys) {
        const Item& item = _items[index];
        const Material* m = item.renderer->SharedMaterial().get();
        const Material& material = m ? *m : kDefaultMaterial;
        InstanceData data;
        data.model = item.renderer->GetTransform().LocalToWorldMatrix();
        const float alpha = material.color.a * item.fadeAlpha;
        data.color = {material.color.r, material.color.g, material.color.b, alpha};
        data.uvTransform = UvTransformOf(*item.mesh);
        const bool own = item.mesh->GetUvLayout() == UvLayout::PerVertex;
        const bool uniformUv = item.mesh->GetUvLayout() == UvLayout::Uniform;
        // A faded Lit item keeps its Lit shading but is blended, so it stays out of opaque
        // batches.
        const bool blended = item.faded || IsTransparent(material.shading);
        DrawBatch* last = _batches.empty() ? nullptr : &_batches.back();
        // Only the last batch is considered: reaching further back would break the back-to-front
        // order of transparent items.
        const bool joins =
            last && !own && !last->ownMesh && last->geometry == &item.mesh->Geometry() &&
            last->texture == material.texture.get() && last->shading == material.shading &&
            last->blended == blended && last->uniformUv == uniformUv;
        if (!joins) {
            DrawBatch batch;
            batch.geometry = &item.mesh->Geometry();
            batch.ownMesh = own ? item.mesh : nullptr;
            batch.texture = material.texture.get();
            batch.shading = material.shading;
            batch.blended = blended;
            batch.uniformUv = uniformUv;
            // Taken before the instance is appended, so it is that instance's index.
            batch.firstInstance = static_cast<std::uint32_t>(_instances.size());
            _batches.push_back(batch);
            // Fetched again because push_back may have moved the batches.
            last = &_batches.back();
        }
        _instances.push_back(data);
        ++last->instanceCount;
    }
}

}  // namespace engine::render
