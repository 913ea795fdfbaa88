/*
 * Gives the cursor subsystem one of two picture and hot-spot pairs, using the normal one at start
 * and then choosing by the pointer's held state.
 */
#include "core/ui/widgets/mouse_cursor.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/field_reader.hpp"

namespace vinto::core::UI {

void MouseCursor::Deserialize(engine::FieldReader& fields) {
    fields.Read("CursorSprite", CursorSprite);
    fields.Read("CursorCenter", CursorCenter);
    fields.Read("CursorClickedSprite", CursorClickedSprite);
    fields.Read("CursorClickerCenter", CursorClickerCenter);
    // Stays "Auto" unless the field supplies another mode; a name that matches neither spelling
    // exactly is reported as a failure on that field.
    std::string mode = "Auto";
    fields.Read("CursorMode", mode);
    if (mode == "Auto")
        CursorMode = engine::CursorMode::Auto;
    else if (mode == "ForceSoftware")
        CursorMode = engine::CursorMode::ForceSoftware;
    else
        fields.Fail("CursorMode", "expected \"Auto\" or \"ForceSoftware\"");
}

void MouseCursor::Start() {
    GetEngine().GetSubsystem<engine::Cursor>().SetCursor({CursorSprite, CursorCenter, CursorMode});
}

void MouseCursor::FixedUpdate() {
    auto& cursor = GetEngine().GetSubsystem<engine::Cursor>();
    // No previous state is kept: the full setting is sent each step, which also restores the
    // picture after OnDisable has reset it.
    if (GetEngine().GetInput().pointerHeld)
        cursor.SetCursor({CursorClickedSprite, CursorClickerCenter, CursorMode});
    else
        cursor.SetCursor({CursorSprite, CursorCenter, CursorMode});
}

void MouseCursor::OnDisable() {
    GetEngine().GetSubsystem<engine::Cursor>().ResetCursor();
}

}  // namespace vinto::core::UI
