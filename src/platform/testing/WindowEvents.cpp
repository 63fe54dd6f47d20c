/*
 * Fills in SDL events by hand and pushes them into SDL's queue, and turns events entering that
 * queue into lines of text. The free functions keep no state: each builds one zeroed event, so
 * fields it does not set, such as the window id, stay 0. SDL runs its event watches during the
 * push, so a living Recorder has noted the event, if it is of a kind it writes down, before the
 * pushing function returns.
 */
#include "platform/testing/WindowEvents.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace engine::testing::WindowEvents {

void MouseButton(bool down, int x, int y)
{
    SDL_Event event {};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void MouseMotion(int x, int y)
{
    SDL_Event event {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

void Key(bool down, const std::string& keyName)
{
    SDL_Event event {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // An unknown name gives SDLK_UNKNOWN, and the event is pushed all the same. Modifiers and the
    // repeat count stay 0, so pressing "Left Shift" first does not mark a later key as shifted.
    event.key.keysym.sym = SDL_GetKeyFromName(keyName.c_str());
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    SDL_PushEvent(&event);
}

void Text(const std::string& utf8)
{
    SDL_Event event {};
    event.type = SDL_TEXTINPUT;
    // Longer text is cut to the event's fixed buffer less one byte; the zeroed event supplies the
    // terminator.
    std::memcpy(event.text.text, utf8.data(), std::min(utf8.size(), sizeof(event.text.text) - 1));
    SDL_PushEvent(&event);
}

void Finger(bool down, int fingerId, float x, float y)
{
    SDL_Event event {};
    event.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    event.tfinger.fingerId = fingerId;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
}

void Quit()
{
    SDL_Event event {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

Recorder::Recorder()
{
    // SDL counts these calls, so the matching quit in the destructor leaves events running for
    // others who started them.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_AddEventWatch(reinterpret_cast<SDL_EventFilter>(&Recorder::Watch), this);
}

Recorder::~Recorder()
{
    // The watch holds a pointer to this object, so it goes before the lines it writes to are
    // destroyed.
    SDL_DelEventWatch(reinterpret_cast<SDL_EventFilter>(&Recorder::Watch), this);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// A prefix also matches longer names: "key down Left" counts "key down Left Shift" too.
size_t Recorder::Count(const std::string& prefix) const
{
    return static_cast<size_t>(std::count_if(
        m_lines.begin(), m_lines.end(), [&](const std::string& line) { return line.starts_with(prefix); }));
}

int Recorder::Watch(void* self, void* raw)
{
    auto& lines = static_cast<Recorder*>(self)->m_lines;
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    auto button = [](Uint8 which) {
        return std::string(which == SDL_BUTTON_LEFT ? "left" : which == SDL_BUTTON_RIGHT ? "right" : "other");
    };
    switch (event.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        lines.push_back(std::string(event.type == SDL_MOUSEBUTTONDOWN ? "mouse down " : "mouse up ") +
                        button(event.button.button) + " " + std::to_string(event.button.x) + " " +
                        std::to_string(event.button.y));
        break;
    case SDL_MOUSEMOTION:
        lines.push_back("motion " + std::to_string(event.motion.x) + " " + std::to_string(event.motion.y));
        break;
    case SDL_MOUSEWHEEL:
        lines.push_back("wheel " + std::to_string(event.wheel.y));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        lines.push_back(std::string(event.type == SDL_KEYUP ? "key up "
                                    : event.key.repeat != 0 ? "key repeat "
                                                            : "key down ") +
                        SDL_GetKeyName(event.key.keysym.sym) +
                        ((event.key.keysym.mod & KMOD_SHIFT) != 0 ? " shift" : ""));
        break;
    case SDL_TEXTINPUT:
        lines.push_back(std::string("text ") + event.text.text);
        break;
    // Finger and quit events end here and leave no line.
    default:
        break;
    }
    // SDL ignores a watch's result, so this value cannot drop the event.
    return 1;
}

} // namespace engine::testing::WindowEvents
