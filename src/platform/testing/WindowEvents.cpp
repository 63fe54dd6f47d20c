/*
 * Pushes synthetic input onto SDL's event queue, where the program's event loop picks it up like
 * real input. Each function starts from a zeroed event, so fields it does not set, such as the
 * window id, are 0.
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
    // The scancode is looked up from the key code under the current layout; an unrecognised name
    // gives SDLK_UNKNOWN.
    event.key.keysym.sym = SDL_GetKeyFromName(keyName.c_str());
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    SDL_PushEvent(&event);
}

void Text(const std::string& utf8)
{
    SDL_Event event {};
    event.type = SDL_TEXTINPUT;
    // Longer text is cut to leave one byte of the array, whose zero ends the string.
    std::memcpy(event.text.text, utf8.data(), std::min(utf8.size(), sizeof(event.text.text) - 1));
    SDL_PushEvent(&event);
}

void Finger(bool down, int fingerId, float x, float y)
{
    SDL_Event event {};
    event.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    event.tfinger.fingerId = fingerId;
    // SDL expects finger positions normalised to 0..1, not in pixels as for the mouse.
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

} // namespace engine::testing::WindowEvents
