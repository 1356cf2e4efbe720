/*
 * Translates SDL controller events into named pad events, and drives a software pad through SDL's
 * virtual joystick. `translate` finds the pad by its SDL instance id in `pads_`, then names
 * buttons from a table and hands stick and trigger motion to `axis`. Both routes compare with the
 * pad's `held` map, so a control is reported only when its state changes. A pad must have been
 * added before its buttons or axes count: events for an unknown id are consumed without output.
 */
#include "platform/app/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct ButtonName {
  SDL_GameControllerButton button;
  const char* name;
};

// Read in both directions: `translate` goes from button to name, `VirtualPad::set` from name to
// button.
constexpr ButtonName kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "a"},
    {SDL_CONTROLLER_BUTTON_B, "b"},
    {SDL_CONTROLLER_BUTTON_X, "x"},
    {SDL_CONTROLLER_BUTTON_Y, "y"},
    {SDL_CONTROLLER_BUTTON_BACK, "back"},
    {SDL_CONTROLLER_BUTTON_START, "start"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "lb"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rb"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "dpup"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "dpdown"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "dpleft"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "dpright"},
};

// Returns nullptr for a button outside the table, such as the guide button or a stick click;
// `translate` then drops the event.
const char* buttonName(int button) {
  for (const ButtonName& b : kButtons)
    if (b.button == button) return b.name;
  return nullptr;
}

// The raw range is lopsided: -32768 / 32767 falls just below -1, so the clamp brings it back to
// exactly -1.
float normalised(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

PadFamily familyOf(SDL_GameController* c) {
  switch (SDL_GameControllerGetType(c)) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE: return PadFamily::xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return PadFamily::playstation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return PadFamily::nintendo;
    default: return PadFamily::other;
  }
}

// Where a trigger's raw value rests, as SDL's game-controller layer reports it: 0 .. 32767.
float triggerTravel(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, 0.0f, 1.0f); }

}  // namespace

// `ready_` remembers whether the subsystem started, so that the destructor gives back only what
// was taken.
Gamepads::Gamepads() { ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

// The controllers are closed first, while the subsystem that owns them is still running.
Gamepads::~Gamepads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
  if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::axis(std::int32_t id, Pad& pad, int axisIndex, float value, std::vector<PadEvent>& out) {
  // One axis drives up to two controls: the negative and the positive side.
  auto drive = [&](const char* name, float amount) {
    // The first lookup creates the entry as false, so a control that has never been pressed starts
    // out released.
    bool& held = pad.held[name];
    // Two thresholds, chosen by the current state: raw 16384 (just over 0.5) presses, 12000 (about
    // 0.37) keeps a held control down, and 10000 (about 0.31) releases it.
    const bool now = held ? amount > kRelease : amount >= kPress;
    if (now == held) return;
    held = now;
    out.push_back({PadEvent::Kind::Control, name, now, id, 0.0f, pad.family});
  };
  // Sent for every motion event of a handled axis, even when no threshold is crossed, and ahead of
  // any Control event from the same motion.
  auto report = [&](const char* name, float amount) {
    out.push_back({PadEvent::Kind::Axis, name, false, id, amount, pad.family});
  };
  switch (axisIndex) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      report("leftx", value);
      // Each side gets the value with its own sign, so at -0.8 "stickleft" sees 0.8 and
      // "stickright" sees -0.8, which also releases it if it was held.
      drive("stickleft", -value);
      drive("stickright", value);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      report("lefty", value);
      // SDL's vertical axis grows downwards, hence the negated value for "stickup".
      drive("stickup", -value);
      drive("stickdown", value);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      report("lt", value);
      drive("lt", value);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      report("rt", value);
      drive("rt", value);
      break;
    default: break;
  }
}

// True means the event belonged to a controller, even if nothing was appended to `out`.
bool Gamepads::translate(const SDL_Event& e, std::vector<PadEvent>& out) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // In an added event `which` is a device index, while the other controller events carry the
      // instance id. The id is therefore fetched from the opened joystick and used as the key.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) return true;
      const std::int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      if (pads_.count(id)) {
        // SDL counts opens of the same controller, so this undoes only the open above and leaves
        // the stored one valid.
        SDL_GameControllerClose(c);  // already open (an added event for a pad seen at start-up)
        return true;
      }
      pads_[id].controller = c;
      pads_[id].family = familyOf(c);
      out.push_back({PadEvent::Kind::Added, "", true, id, 0.0f, pads_[id].family});
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto it = pads_.find(e.cdevice.which);
      if (it == pads_.end()) return true;
      // Whatever the pad held is let go before it goes.
      for (const auto& [name, held] : it->second.held)
        if (held) out.push_back({PadEvent::Kind::Control, name, false, it->first});
      // `it` supplies the id for the events around this line, so the entry is erased last.
      SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
      out.push_back({PadEvent::Kind::Removed, "", false, it->first});
      pads_.erase(it);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto it = pads_.find(e.cbutton.which);
      const char* name = buttonName(e.cbutton.button);
      if (it == pads_.end() || !name) return true;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      bool& held = it->second.held[name];
      // A repeated down or up for the same state is swallowed here. Buttons share the `held` map
      // with the axis-made controls, which lets removal release them too.
      if (held != down) {
        held = down;
        out.push_back({PadEvent::Kind::Control, name, down, it->first, 0.0f, it->second.family});
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto it = pads_.find(e.caxis.which);
      if (it == pads_.end()) return true;
      // Triggers have only a positive side, so they are scaled to 0 .. 1 and sticks to -1 .. 1.
      const bool trigger =
          e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
      axis(it->first, it->second, e.caxis.axis, trigger ? triggerTravel(e.caxis.value) : normalised(e.caxis.value),
           out);
      return true;
    }
    default: return false;
  }
}

bool Gamepads::rumble(float strength, int milliseconds) {
  // The clamp keeps the result inside 16 bits: 0.5 gives 32767.5, rounded to 32768, and anything
  // above 1 gives 65535.
  const auto level = static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
  bool any = false;
  // The rumble call stands left of the `||`, so it still runs for later pads once one has
  // succeeded. A negative duration becomes 0.
  for (auto& [id, pad] : pads_)
    any = SDL_GameControllerRumble(static_cast<SDL_GameController*>(pad.controller), level, level,
                                   static_cast<Uint32>(std::max(0, milliseconds))) == 0 ||
          any;
  return any;
}

VirtualPad::~VirtualPad() { detach(); }

bool VirtualPad::attach(PadFamily family) {
  // A pad already attached stays as it is, even when another family is asked for.
  if (attached()) return true;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // One set bit for each button below the maximum, and likewise for the axes: six axes give binary
  // 111111.
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = "Virtual pad";
  // The USB ids of a well-known pad of each family, from which SDL tells the controller's type.
  switch (family) {
    case PadFamily::xbox: desc.vendor_id = 0x045e, desc.product_id = 0x028e; break;
    case PadFamily::playstation: desc.vendor_id = 0x054c, desc.product_id = 0x09cc; break;
    case PadFamily::nintendo: desc.vendor_id = 0x057e, desc.product_id = 0x2009; break;
    case PadFamily::other: break;
  }
  device_ = SDL_JoystickAttachVirtualEx(&desc);
  if (device_ < 0) return false;
  joystick_ = SDL_JoystickOpen(device_);
  if (!joystick_) {
    // `device_` is already set here, so `detach` removes the virtual device and gives the
    // subsystem back.
    detach();
    return false;
  }
  return true;
}

// Closes the joystick handle before removing its device. The fields are reset, so a second call,
// as from the destructor, does nothing.
void VirtualPad::detach() {
  if (joystick_) SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
  joystick_ = nullptr;
  if (device_ >= 0) {
    SDL_JoystickDetachVirtual(device_);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }
  device_ = -1;
}

// Also false when nothing is attached or SDL refuses the value. Stick directions such as
// "stickleft" are not accepted; they follow from setting "leftx" or "lefty".
bool VirtualPad::set(const std::string& name, float value) {
  auto* joystick = static_cast<SDL_Joystick*>(joystick_);
  if (!joystick) return false;
  for (const ButtonName& b : kButtons) {
    if (name == b.name) return SDL_JoystickSetVirtualButton(joystick, b.button, value > 0.5f ? 1 : 0) == 0;
  }
  static const std::pair<const char*, SDL_GameControllerAxis> kAxes[] = {
      {"leftx", SDL_CONTROLLER_AXIS_LEFTX},
      {"lefty", SDL_CONTROLLER_AXIS_LEFTY},
      {"lt", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
      {"rt", SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
  };
  for (const auto& [axisName, axis] : kAxes) {
    if (name != axisName) continue;
    // A trigger's travel spans the whole raw range, resting at its low end as a real pad's
    // does: 0 at -32768, 1 at 32767. A stick rests in the middle.
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // For example, 0.5 becomes -0.5 and rounds to -1 for a trigger, but becomes 16383.5 and rounds
    // to 16384 for a stick.
    const float raw =
        trigger ? -32768.0f + std::clamp(value, 0.0f, 1.0f) * 65535.0f : std::clamp(value, -1.0f, 1.0f) * 32767.0f;
    return SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(std::lround(raw))) == 0;
  }
  return false;
}

}  // namespace platform
