/*
 * Holds the palette, the UI scale and the two steering keys, and passes the scale and the keys on
 * to the engine. Awake loads the stored record and applies it without saving or raising Changed. A
 * setter that alters a value updates the members first, then applies where the engine needs it,
 * saves, and raises Changed last, so handlers see the new state already in force. A request that
 * changes nothing ends early, with no save and no event.
 */
#include "core/device/accessibility_manager.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/managers/game_manager.hpp"
#include "core/managers/server_manager.hpp"
#include "core/utils/user_prefs.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/key_names.hpp"
#include "engine/ui/ui_system.hpp"

namespace vinto::core::Managers::Accessibility {
namespace {

void Warn(const std::string& text) {
    engine::log::Warning("AccessibilityManager: " + text);
}

// Clamping comes first; both limits are multiples of the step, so rounding can't leave the range.
// 97 gives 19.4 steps and so 95, 98 gives 19.6 and so 100, and 200 is clamped to 150.
int SnapScale(int percent) {
    const int clamped =
        std::clamp(percent, AccessibilityManager::MIN_UI_SCALE, AccessibilityManager::MAX_UI_SCALE);
    const int step = AccessibilityManager::UI_SCALE_STEP;
    return static_cast<int>(std::lround(static_cast<double>(clamped) / step)) * step;
}

/// The stored key in its canonical spelling, or `fallback` (logged) when no key or a reserved
/// one has that name.
std::string UsableKey(const std::string& stored, const char* what, const char* fallback) {
    const auto canonical = engine::render::CanonicalKeyName(stored);
    if (!canonical) {
        Warn(std::string("stored ") + what + " key \"" + stored + "\" is unknown; using " +
             fallback);
        return fallback;
    }
    if (AccessibilityManager::IsReservedKey(*canonical)) {
        Warn(std::string("stored ") + what + " key \"" + stored + "\" is reserved; using " +
             fallback);
        return fallback;
    }
    return *canonical;
}

}  // namespace

const char* PaletteName(TilePalette palette) {
    return palette == TilePalette::ColourBlindSafe ? "ColourBlindSafe" : "Standard";
}

std::optional<TilePalette> ParsePalette(std::string_view name) {
    // Goes through PaletteName, so both directions share one spelling; the match is exact and
    // case-sensitive.
    for (TilePalette palette : {TilePalette::Standard, TilePalette::ColourBlindSafe})
        if (name == PaletteName(palette))
            return palette;
    return std::nullopt;
}

// Compares exact text, so callers must convert the name to its canonical spelling first, as
// UsableKey and BindSteerKey do.
bool AccessibilityManager::IsReservedKey(std::string_view canonicalName) {
    // Tab folds the result window away to watch the rest of a lost match.
    constexpr std::array<std::string_view, 8> reserved{"Return", "Keypad Enter", "Space", "Escape",
                                                       "Left",   "Right",        "F11",   "Tab"};
    return std::find(reserved.begin(), reserved.end(), canonicalName) != reserved.end();
}

void AccessibilityManager::Awake() {
    LoadSettings();
    // Runs even when nothing was stored, so that the defaults reach the engine too.
    Apply();
}

void AccessibilityManager::SetPalette(TilePalette palette) {
    if (_palette == palette)
        return;
    _palette = palette;
    Save();
    Changed.Invoke();
}

void AccessibilityManager::SetUiScale(int percent) {
    const int snapped = SnapScale(percent);
    // Compared after snapping: at 100, a request for 102 snaps back to 100 and is dropped.
    if (_uiScale == snapped)
        return;
    _uiScale = snapped;
    Apply();
    Save();
    Changed.Invoke();
}

const std::string& AccessibilityManager::SteerKey(SteerSide side) const {
    return side == SteerSide::Left ? _left : _right;
}

BindResult AccessibilityManager::BindSteerKey(SteerSide side, std::string_view keyName) {
    const auto canonical = engine::render::CanonicalKeyName(keyName);
    if (!canonical)
        return BindResult::Unknown;
    if (IsReservedKey(*canonical))
        return BindResult::Reserved;
    std::string& own = side == SteerSide::Left ? _left : _right;
    std::string& other = side == SteerSide::Left ? _right : _left;
    if (own == *canonical)
        return BindResult::Bound;
    const bool swap = other == *canonical;
    // The other side must take the old key before it is overwritten, or both would end up with the
    // same one. With A and D, binding the left side to D leaves D and A.
    if (swap)
        other = own;
    own = *canonical;
    Apply();
    Save();
    Changed.Invoke();
    return swap ? BindResult::Swapped : BindResult::Bound;
}

void AccessibilityManager::LoadSettings() {
    const auto text = GetEngine().GetPrefs().Get(Utils::UserPrefs::Accessibility);
    if (!text)
        return;
    // Parsed into a local record, so unreadable text leaves the members at their defaults.
    AccessibilityData stored;
    try {
        Data::Dynamic::FromJsonText(*text, stored);
    } catch (const Data::Dynamic::StoredFormatError& error) {
        Warn(std::string("stored settings are unreadable (") + error.what() +
             "); using the defaults");
        return;
    }
    if (const auto palette = ParsePalette(stored.Palette))
        _palette = *palette;
    else
        Warn("stored palette \"" + stored.Palette + "\" is unknown; using Standard");
    // A stored 103 becomes 105 and is logged. The corrected value is not written back here; it
    // reaches the store with the next Save.
    _uiScale = SnapScale(stored.UiScale);
    if (_uiScale != stored.UiScale)
        Warn("stored UI size " + std::to_string(stored.UiScale) +
             "% is out of range or step; using " + std::to_string(_uiScale) + "%");
    _left = UsableKey(stored.SteerLeft, "left", DEFAULT_LEFT_KEY);
    _right = UsableKey(stored.SteerRight, "right", DEFAULT_RIGHT_KEY);
    // Each side falls back by itself, so a fallback can collide with the other key: a stored left
    // D with an unknown right key gives D twice. Both sides then return to their defaults.
    if (_left == _right) {
        Warn("stored steering keys are both \"" + _left + "\"; using " + DEFAULT_LEFT_KEY +
             " and " + DEFAULT_RIGHT_KEY);
        // Built, then moved in: GCC 12's -Wrestrict misreads a plain assignment from the
        // literal here at -O3.
        _left = std::string(DEFAULT_LEFT_KEY);
        _right = std::string(DEFAULT_RIGHT_KEY);
    }
}

void AccessibilityManager::Apply() {
    GetEngine().GetSubsystem<engine::ui::UiSystem>().SetUiScale(static_cast<float>(_uiScale) /
                                                                100.0f);
    GetEngine().GetInput().steering = engine::SteeringKeys{_left, _right};
}

// Writes all four values from the members, whichever one changed, so the members must be updated
// before the call.
void AccessibilityManager::Save() {
    AccessibilityData data;
    data.Palette = PaletteName(_palette);
    data.UiScale = _uiScale;
    data.SteerLeft = _left;
    data.SteerRight = _right;
    GetEngine().GetPrefs().SetString(Utils::UserPrefs::Accessibility,
                                     Data::Dynamic::ToJsonText(data));
    // The persistence manager's debounced flush writes the store to the device.
    GameManager* registry = GameManager::instance();
    // Without a registry or a ServerManager, the new text is still set in the preferences, but no
    // flush is requested here.
    if (registry && registry->HasManager<ServerManager>())
        registry->GetManager<ServerManager>()->Save();
}

}  // namespace vinto::core::Managers::Accessibility
