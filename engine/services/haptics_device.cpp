/*
 * Turns feedback requests into rumble on a game controller found through SDL. Each public request
 * picks motor strengths and a duration and passes them to Play(), which asks IsSupported() first;
 * that call also searches for a controller, so the pad is up to date when the rumble starts.
 * Feedback is recorded only when the device is supported.
 */
#include "engine/services/haptics_device.hpp"

#include <SDL.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine::services {

// The game controller that rumbles, opened on demand and dropped when it is unplugged.
struct HapticsDevice::Controller {
    // True only after this object's own successful SDL_InitSubSystem, so the destructor balances
    // exactly that call.
    bool subsystem = false;
    SDL_GameController* pad = nullptr;
    // Negative means no scan has been made yet.
    double scannedAt = -1.0;

    // The pad is closed first, while the subsystem it belongs to is still running.
    ~Controller() {
        if (pad)
            SDL_GameControllerClose(pad);
        if (subsystem)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Looks for a controller with rumble at most once a second.
    SDL_GameController* Find(double now) {
        // An unplugged pad keeps a non-null handle; dropping it here lets the search below look
        // for another.
        if (pad && !SDL_GameControllerGetAttached(pad)) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
        // After a scan at 5.0 that found nothing, a call at 5.4 returns null without scanning and
        // one at 6.0 scans again. A clock that has gone backwards also causes a scan.
        if (pad || (scannedAt >= 0 && now - scannedAt < 1.0 && now >= scannedAt))
            return pad;
        // Stored before the subsystem is started, so a failing start is also retried at most once
        // a second.
        scannedAt = now;
        if (!subsystem) {
            subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
            if (!subsystem)
                return nullptr;
        }
        for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i) {
            if (!SDL_IsGameController(i))
                continue;
            SDL_GameController* candidate = SDL_GameControllerOpen(i);
            // The first pad with rumble stays open and ends the loop; one without it is closed
            // again at once.
            if (candidate && SDL_GameControllerHasRumble(candidate)) {
                pad = candidate;
                log::Debug(std::string("HapticsDevice: rumbling ") +
                           SDL_GameControllerName(candidate));
            } else if (candidate) {
                SDL_GameControllerClose(candidate);
            }
        }
        return pad;
    }
};

HapticsDevice::HapticsDevice(Engine& engine) : _engine(engine) {}

HapticsDevice::~HapticsDevice() = default;

bool HapticsDevice::IsSupported() {
    // Tested before `headless`, so a simulated device works in headless runs too.
    if (_simulated)
        return true;
    if (_engine.Config().headless)
        return false;
    // Created on first need, so simulated and headless runs never start SDL's controller subsystem
    // from here.
    if (!_controller)
        _controller = std::make_unique<Controller>();
    return _controller->Find(_engine.GetTime().realtimeSinceStartup) != nullptr;
}

void HapticsDevice::Play(HapticFeedback feedback, std::uint16_t low, std::uint16_t high,
                         std::uint32_t milliseconds) {
    if (!IsSupported())
        return;
    // Recorded whether or not the rumble call succeeds; the 65th entry pushes out the oldest.
    _played.push_back(feedback);
    if (_played.size() > HISTORY)
        _played.pop_front();
    if (!_simulated && _controller && _controller->pad)
        SDL_GameControllerRumble(_controller->pad, low, high, milliseconds);
}

void HapticsDevice::Notification(NotificationFeedback type) {
    const HapticFeedback feedback{HapticFeedback::Kind::Notification, static_cast<int>(type)};
    // The strengths run from 0 to 0xFFFF for the low- and high-frequency motors, followed by
    // milliseconds: a warning drives both at 0x7000, about 44 percent, for 140 ms.
    switch (type) {
        case NotificationFeedback::Success:
            Play(feedback, 0x4000, 0x6000, 90);
            return;
        case NotificationFeedback::Warning:
            Play(feedback, 0x7000, 0x7000, 140);
            return;
        case NotificationFeedback::Error:
            Play(feedback, 0xC000, 0x9000, 200);
            return;
    }
}

void HapticsDevice::Impact(ImpactFeedback weight) {
    const HapticFeedback feedback{HapticFeedback::Kind::Impact, static_cast<int>(weight)};
    switch (weight) {
        case ImpactFeedback::Light:
            Play(feedback, 0x2000, 0x4000, 40);
            return;
        case ImpactFeedback::Medium:
            Play(feedback, 0x5000, 0x7000, 60);
            return;
        case ImpactFeedback::Heavy:
            Play(feedback, 0xD000, 0xB000, 90);
            return;
    }
}

void HapticsDevice::Selection() {
    // The low-frequency motor stays off, which leaves a short, light tick.
    Play({HapticFeedback::Kind::Selection, 0}, 0x0000, 0x3000, 25);
}

}  // namespace engine::services
