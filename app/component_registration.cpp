/*
 * Fills the engine's component type table, pairing each C++ class with the string by which data
 * files refer to it. BootGame calls the one function here after it constructs the engine and
 * before it loads the first scene, since a scene can only name types the table already holds. The
 * table belongs to the engine passed in, and this code keeps no state of its own. Engine, core and
 * game classes share one flat set of strings, so namespaces do not keep two entries apart.
 */
#include "app/component_registration.hpp"

#include "core/device/camera_depth_texture_mode_changer.hpp"
#include "core/device/fps_display.hpp"
#include "core/device/gif_manager.hpp"
#include "core/device/performance_manager.hpp"
#include "core/device/quality_manager.hpp"
#include "core/device/vibration.hpp"
#include "core/managers/internet_manager.hpp"
#include "core/managers/slow_motion_manager.hpp"
#include "core/ui/simple_list/simple_list.hpp"
#include "core/ui/widgets/canvas_safe_area_resizer.hpp"
#include "core/ui/widgets/mouse_cursor.hpp"
#include "core/ui/widgets/object_button.hpp"
#include "core/ui/widgets/offscreen_indicator.hpp"
#include "core/ui/widgets/resource_counter.hpp"
#include "core/ui/widgets/text_links_handler.hpp"
#include "core/ui/windows/base_info_window.hpp"
#include "core/ui/windows/gdpr_window.hpp"
#include "core/utils/gif_image.hpp"
#include "core/utils/look_along_direction.hpp"
#include "core/utils/rigid_body_velocity_helper.hpp"
#include "core/utils/scene_components.hpp"
#include "engine/camera/camera_brain.hpp"
#include "engine/camera/tracked_dolly.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/core/component_types.hpp"
#include "engine/gif/gif_recorder.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/hex_prism_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/water_surface.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fit_in_canvas.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "engine/vehicle/vehicle_motor.hpp"
#include "engine/vehicle/vehicle_surface.hpp"
#include "engine/vehicle/vehicle_wheels.hpp"
#include "game/economy/remote_config_manager.hpp"
#include "game/gm.hpp"
#include "game/level/booster.hpp"
#include "game/level/bot_controller.hpp"
#include "game/level/cell.hpp"
#include "game/level/character.hpp"
#include "game/level/character_shadow_placer.hpp"
#include "game/level/effect_props.hpp"
#include "game/level/horizontal_joystick.hpp"
#include "game/level/level.hpp"
#include "game/level/motion_props.hpp"
#include "game/level/punch_animation.hpp"
#include "game/level/punch_animation_event_proxy.hpp"
#include "game/level/user_controller.hpp"
#include "game/ui/friends_window.hpp"
#include "game/ui/main_menu_window.hpp"
#include "game/ui/offer_window.hpp"
#include "game/ui/place_item.hpp"
#include "game/ui/progress_container.hpp"
#include "game/ui/progress_step.hpp"
#include "game/ui/rate_us_window.hpp"
#include "game/ui/rating_container.hpp"
#include "game/ui/result_window.hpp"
#include "game/ui/rewarded_window.hpp"
#include "game/ui/settings_window.hpp"
#include "game/ui/shop/shop_item.hpp"
#include "game/ui/shop/shop_window.hpp"
#include "game/ui/shop/user_item_data_renderer.hpp"
#include "game/ui/start_window.hpp"
#include "game/ui/sway_animation.hpp"
#include "game/ui/text_sequence.hpp"
#include "game/ui/tutorial_window.hpp"
#include "game/ui/waiting_players_window.hpp"

namespace hexfall {

// A new component needs two edits here: its header among the includes, because Register is a
// template that takes the class itself, and a line below. A class attached only from code may go
// without an entry: InstallAutoplay adds AutoplayDriver with AddComponent, and that class is not
// in this list.
void RegisterComponents(engine::ComponentTypes& types) {
    // Throughout the list the string is the class name without its namespaces. The string is what
    // the files hold, so renaming a class in C++ leaves them valid as long as the string stays,
    // while changing the string orphans the files that use the old one.
    types.Register<vinto::game::GM>("GM");
    types.Register<vinto::core::Managers::SlowMotionManager>("SlowMotionManager");
    // The class has the same name as its namespace, hence Level::Level. CurrentLevel asks for this
    // component on the LevelContainer object itself, so the level is found only if it sits on that
    // object.
    types.Register<vinto::game::Level::Level>("Level");
    types.Register<vinto::game::Level::Cell>("Cell");
    types.Register<vinto::core::Utils::Billboard>("Billboard");
    types.Register<vinto::core::Utils::Rotator>("Rotator");
    types.Register<vinto::core::Utils::LockRotation>("LockRotation");
    // The two variants are separate classes with separate strings. The digit is part of the name,
    // and plain LookAlongDirection is not registered.
    types.Register<vinto::core::Utils::LookAlongDirection2>("LookAlongDirection2");
    types.Register<vinto::core::Utils::LookAlongDirection3>("LookAlongDirection3");
    // Mind the capitals: this string has RigidBody, while the engine's own component below is
    // Rigidbody with a small b. Each string follows its class's spelling, and the two do not
    // interchange.
    types.Register<vinto::core::Utils::RigidBodyVelocityHelper>("RigidBodyVelocityHelper");
    types.Register<engine::physics::Rigidbody>("Rigidbody");
    types.Register<engine::physics::SphereCollider>("SphereCollider");
    types.Register<engine::physics::BoxCollider>("BoxCollider");
    types.Register<engine::physics::HexPrismCollider>("HexPrismCollider");
    types.Register<engine::camera::CameraBrain>("CameraBrain");
    types.Register<engine::camera::VirtualCamera>("VirtualCamera");
    types.Register<engine::camera::TrackedDolly>("TrackedDolly");
    // Comes from engine::render, not from engine::camera like the three types above; the string
    // drops that difference.
    types.Register<engine::render::Camera>("Camera");
    types.Register<engine::render::MeshFilter>("MeshFilter");
    types.Register<engine::render::MeshRenderer>("MeshRenderer");
    types.Register<engine::render::DirectionalLight>("DirectionalLight");
    types.Register<engine::render::WaterSurface>("WaterSurface");
    types.Register<engine::render::ParticleSystem>("ParticleSystem");
    types.Register<engine::render::TextMesh>("TextMesh");
    types.Register<engine::ui::RectTransform>("RectTransform");
    types.Register<engine::ui::Canvas>("Canvas");
    // CanvasGroup, like RectMask and ToggleGroup below, has no header of its own name among the
    // includes. It is declared through one of the others, so removing an include that looks unused
    // can break a line here.
    types.Register<engine::ui::CanvasGroup>("CanvasGroup");
    types.Register<engine::ui::FitInCanvas>("FitInCanvas");
    types.Register<engine::ui::RectMask>("RectMask");
    types.Register<engine::ui::Image>("Image");
    types.Register<engine::ui::Text>("Text");
    types.Register<engine::ui::Button>("Button");
    types.Register<engine::ui::Toggle>("Toggle");
    types.Register<engine::ui::ToggleGroup>("ToggleGroup");
    types.Register<engine::ui::Slider>("Slider");
    types.Register<engine::ui::ScrollView>("ScrollView");
    types.Register<engine::ui::InputField>("InputField");
    types.Register<engine::ui::VerticalLayoutGroup>("VerticalLayoutGroup");
    types.Register<engine::ui::HorizontalLayoutGroup>("HorizontalLayoutGroup");
    // Window classes come from two namespaces that differ in capitals: vinto::core::UI::Windows
    // for the shared ones here, vinto::game::Ui for the game's own further down. A line copied
    // from one group to the other needs its case changed as well.
    types.Register<vinto::core::UI::Windows::BaseWindow>("BaseWindow");
    types.Register<vinto::core::UI::Windows::WindowsShield>("WindowsShield");
    types.Register<vinto::core::UI::Windows::BlockWindow>("BlockWindow");
    types.Register<vinto::core::UI::Windows::DialogWindow>("DialogWindow");
    types.Register<vinto::core::UI::Windows::WarningWindow>("WarningWindow");
    types.Register<vinto::core::UI::Windows::GDPRWindow>("GDPRWindow");
    types.Register<engine::vehicle::VehicleMotor>("VehicleMotor");
    types.Register<engine::vehicle::VehicleWheels>("VehicleWheels");
    types.Register<engine::vehicle::VehicleSurface>("VehicleSurface");
    types.Register<vinto::game::Level::Character>("Character");
    types.Register<vinto::game::Level::CharacterShadowPlacer>("CharacterShadowPlacer");
    types.Register<vinto::game::Level::PunchAnimationEventProxy>("PunchAnimationEventProxy");
    types.Register<vinto::game::Level::PunchAnimation>("PunchAnimation");
    types.Register<vinto::game::Level::BotController>("BotController");
    types.Register<vinto::game::Level::HorizontalJoystick>("HorizontalJoystick");
    types.Register<vinto::game::Level::UserController>("UserController");
    types.Register<vinto::game::Level::Booster>("Booster");
    types.Register<vinto::game::Level::EnableOnMoveUp>("EnableOnMoveUp");
    types.Register<vinto::game::Level::EffectController>("EffectController");
    types.Register<vinto::game::Level::ForceRotationIdentity>("ForceRotationIdentity");
    types.Register<vinto::game::Level::DestroyOnDelay>("DestroyOnDelay");
    types.Register<vinto::game::Level::DestroyOnClick>("DestroyOnClick");
    // Close in name to the LookAlongDirection types but a separate entry: this class is in
    // game::Level, those are in core::Utils, and a file picks between them by the exact string.
    types.Register<vinto::game::Level::LookAlongVelocity>("LookAlongVelocity");
    types.Register<vinto::game::Level::ScaleByVelocity>("ScaleByVelocity");
    // The header sits under core/device, but the class lives in core::Utils::Vibro, so the include
    // path does not tell the namespace. The same holds for FPSDisplay in core::Utils and
    // GifManager in core::Managers.
    types.Register<vinto::core::Utils::Vibro::Vibration>("Vibration");
    types.Register<vinto::core::Utils::Vibro::VibrationButton>("VibrationButton");
    types.Register<vinto::core::Managers::InternetManager>("InternetManager");
    // Sits directly in vinto::game, though its header is under game/economy.
    types.Register<vinto::game::RemoteConfigManager>("RemoteConfigManager");
    types.Register<vinto::game::Ui::RewardedWindow>("RewardedWindow");
    types.Register<vinto::game::Ui::MainMenuWindow>("MainMenuWindow");
    types.Register<vinto::game::Ui::ResultWindow>("ResultWindow");
    types.Register<vinto::game::Ui::TutorialWindow>("TutorialWindow");
    types.Register<vinto::game::Ui::WaitingPlayersWindow>("WaitingPlayersWindow");
    types.Register<vinto::game::Ui::FriendsWindow>("FriendsWindow");
    types.Register<vinto::game::Ui::StartWindow>("StartWindow");
    types.Register<vinto::game::Ui::RatingContainer>("RatingContainer");
    types.Register<vinto::game::Ui::PlaceItem>("PlaceItem");
    types.Register<vinto::game::Ui::ProgressContainer>("ProgressContainer");
    types.Register<vinto::game::Ui::ProgressStep>("ProgressStep");
    types.Register<vinto::game::Ui::TextSequence>("TextSequence");
    types.Register<vinto::game::Ui::SwayAnimation>("SwayAnimation");
    types.Register<vinto::game::Ui::OfferWindow>("OfferWindow");
    types.Register<vinto::game::Ui::RateUsWindow>("RateUsWindow");
    // The shop classes have one more namespace level, Ui::Shop, than the other game windows; the
    // strings do not show it.
    types.Register<vinto::game::Ui::Shop::ShopWindow>("ShopWindow");
    types.Register<vinto::game::Ui::Shop::ShopItem>("ShopItem");
    types.Register<vinto::game::Ui::Shop::UserItemDataRenderer>("UserItemDataRenderer");
    types.Register<vinto::game::Ui::SettingsWindow>("SettingsWindow");
    types.Register<vinto::core::Utils::SimpleList::SimpleList>("SimpleList");
    types.Register<vinto::core::UI::ResourceCounter>("ResourceCounter");
    types.Register<vinto::core::UI::CanvasSafeAreaResizer>("CanvasSafeAreaResizer");
    types.Register<vinto::core::UI::TextLinksHandler>("TextLinksHandler");
    types.Register<vinto::core::UI::OffscreenIndicator>("OffscreenIndicator");
    types.Register<vinto::core::UI::ObjectButton>("ObjectButton");
    types.Register<vinto::core::UI::MouseCursor>("MouseCursor");
    types.Register<vinto::core::Device::PerformanceManager>("PerformanceManager");
    types.Register<vinto::core::Device::QualityManager>("QualityManager");
    types.Register<vinto::core::Utils::FPSDisplay>("FPSDisplay");
    types.Register<vinto::core::Device::CameraDepthTextureModeChanger>(
        "CameraDepthTextureModeChanger");
    // ExitWithoutTearDown looks this type up across the engine's objects to finish their saves
    // before the process ends. The three GIF entries come from three namespaces, engine::gif,
    // core::Managers and core::Utils, and GifImage is a different string from the UI's Image.
    types.Register<engine::gif::GifRecorder>("GifRecorder");
    types.Register<vinto::core::Managers::GifManager>("GifManager");
    types.Register<vinto::core::Utils::GifImage>("GifImage");
}

}  // namespace hexfall
