#include "platform/core/gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/sdl_pads.h"

namespace plat {
namespace {

static_assert(int(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT &&
              int(PadButton::Back) == SDL_CONTROLLER_BUTTON_BACK);
static_assert(int(PadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT &&
              int(PadAxis::RightY) == SDL_CONTROLLER_AXIS_RIGHTY);

// Open pads by joystick instance id: the id every later event carries.
std::map<SDL_JoystickID, SDL_GameController*>& OpenPads() {
  static std::map<SDL_JoystickID, SDL_GameController*> pads;
  return pads;
}

InputEvent PadEvent(InputEvent::Type type, SDL_JoystickID id) {
  InputEvent e;
  e.type = type;
  e.pad = int(id);
  return e;
}

void Open(int deviceIndex, std::vector<InputEvent>& out) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log(LogLevel::Warning, std::string("a game controller could not be opened: ") + SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  auto [it, added] = OpenPads().emplace(id, pad);
  if (!added) {
    // Opened already (a mapping added later announces the pad again): SDL
    // counts the opens, so this one is given back.
    SDL_GameControllerClose(pad);
    return;
  }
  const char* name = SDL_GameControllerName(pad);
  Log(LogLevel::Info, std::string("game controller: ") + (name ? name : "(no name)"));
  InputEvent arrival = PadEvent(InputEvent::Type::PadAdded, id);
  arrival.name = name ? name : "";
  out.push_back(arrival);
}

float AxisValue(Sint16 raw) { return std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

bool StartGamepads(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) return true;
  if (error) *error = SDL_GetError();
  return false;
}

void StopGamepads() {
  for (auto& [id, pad] : OpenPads()) SDL_GameControllerClose(pad);
  OpenPads().clear();
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int LoadPadMappings(const std::filesystem::path& file, std::string* error) {
  // SDL skips lines it cannot read and counts the ones it took.
  const int added = SDL_GameControllerAddMappingsFromFile(Utf8Path(file).c_str());
  if (added < 0) {
    if (error) *error = SDL_GetError();
    return -1;
  }
  return added;
}

int OpenPadCount() { return int(OpenPads().size()); }

bool TranslatePadEvent(const SDL_Event& ev, std::vector<InputEvent>& out) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(ev.cdevice.which, out);  // here which is the device index
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = OpenPads().find(ev.cdevice.which);
      if (it == OpenPads().end()) return true;
      SDL_GameControllerClose(it->second);
      OpenPads().erase(it);
      out.push_back(PadEvent(InputEvent::Type::PadRemoved, ev.cdevice.which));
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      // Buttons past the d-pad (paddles, touchpad, share) have no use in the game.
      if (!OpenPads().count(ev.cbutton.which) || ev.cbutton.button >= kPadButtonCount) return true;
      InputEvent e = PadEvent(
          ev.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::PadButtonDown : InputEvent::Type::PadButtonUp,
          ev.cbutton.which);
      // SDL's button numbers run in PadButton's order.
      e.padButton = PadButton(ev.cbutton.button);
      out.push_back(e);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (!OpenPads().count(ev.caxis.which) || ev.caxis.axis >= kPadAxisCount) return true;
      InputEvent e = PadEvent(InputEvent::Type::PadAxisMotion, ev.caxis.which);
      e.padAxis = PadAxis(ev.caxis.axis);
      e.value = AxisValue(ev.caxis.value);
      out.push_back(e);
      return true;
    }
    case SDL_JOYDEVICEADDED: {
      // A joystick SDL has no mapping for stays silent: say why once.
      const int index = ev.jdevice.which;
      if (!SDL_IsGameController(index)) {
        const char* name = SDL_JoystickNameForIndex(index);
        char guid[33] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        Log(LogLevel::Info, std::string("joystick without a game controller mapping, not used: ") +
                                (name ? name : "(no name)") + " (" + guid +
                                "); a line for it in gamecontrollerdb.txt in the save folder makes it a pad");
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace plat
