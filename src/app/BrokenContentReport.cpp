/*
 * Writes one message to the terminal and the log, then, if allowed, tries an SDL message box,
 * starting video just for that when needed.
 */
#include "app/BrokenContentReport.h"

#include "platform/base/Log.h"

#include <SDL.h>

#include <iostream>

void reportBrokenContent(const std::string& message, bool mayShowBox) {
    const std::string text = "The game's data is broken and it cannot start: " + message;
    std::cerr << "wreckdoll: " << text << "\n";
    wd::Log::error(text);
    if (!mayShowBox) return;
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    // Video started here is also shut down here; video that was already up is left running.
    if (!videoWasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    // These drivers show nothing, so nobody would see the box.
    if (name != "offscreen" && name != "dummy" && name != "evdev" &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Wreckdoll cannot start", text.c_str(), nullptr) != 0)
        wd::Log::warning(std::string("The message box cannot be shown: ") + SDL_GetError());
    if (!videoWasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
