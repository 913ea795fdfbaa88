#include "game/hex/hex_utils.hpp"

#include <cmath>
#include <limits>

namespace vinto::game::HexUtils {
namespace {

constexpr float kRowPitch = HexUtils::hexHeight * 0.75f;

bool IsEvenWholeNumber(float value) {
    return std::fmod(value, 2.0f) == 0.0f;
}

}  // namespace

engine::Vec3 HexUtils::GetWorld(engine::Vec2 point) {
    const float shift = IsEvenWholeNumber(point.y) ? 0.0f : hexWidth * 0.5f;
    return {point.x * hexWidth + shift, 0.0f, point.y * hexHeight * 0.75f};
}

glm::ivec2 HexUtils::GetHex(engine::Vec3 world) {
    // The tile containing a point is the one with the nearest centre; only the rows around the
    // point's own row and the two columns around it on each row can hold that centre.
    const int row = static_cast<int>(std::floor(world.z / kRowPitch + 0.5f));
    glm::ivec2 best{0, row};
    float bestDistance = std::numeric_limits<float>::max();
    for (int candidateRow = row - 1; candidateRow <= row + 1; ++candidateRow) {
        const float shift = candidateRow % 2 == 0 ? 0.0f : hexWidth * 0.5f;
        const int column = static_cast<int>(std::floor((world.x - shift) / hexWidth));
        for (int candidateColumn = column; candidateColumn <= column + 1; ++candidateColumn) {
            const engine::Vec3 centre =
                GetWorld({static_cast<float>(candidateColumn), static_cast<float>(candidateRow)});
            const float dx = world.x - centre.x;
            const float dz = world.z - centre.z;
            const float distance = dx * dx + dz * dz;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = {candidateColumn, candidateRow};
            }
        }
    }
    return best;
}

}  // namespace vinto::game::HexUtils
