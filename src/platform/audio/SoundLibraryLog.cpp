#include "platform/audio/SoundLibraryLog.h"

#include "platform/base/DataFolder.h"
#include "platform/base/Log.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace wd {
namespace {

std::string& openAlLog() {
    static std::string path;
    return path;
}

void alsaLine(const char* file, int line, const char* function, int, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log::debug(std::string("ALSA: ") + text + " (" + (file ? file : "?") + ":" + std::to_string(line) + ", " +
               (function ? function : "?") + ")");
}

} // namespace

void SoundLibraryLog::route() {
    static bool routed = false;
    if (routed) return;
    routed = true;
    snd_lib_error_set_handler(alsaLine);
    // A player who points OpenAL Soft's log somewhere keeps it there; without a data folder (a
    // test) it stays where it was.
    if (std::getenv("ALSOFT_LOGFILE") || DataFolder::path().empty()) return;
    openAlLog() = DataFolder::path() + "/openal.log";
    ::setenv("ALSOFT_LOGFILE", openAlLog().c_str(), 0);
}

const char* SoundLibraryLog::openAlLogFile() { return openAlLog().c_str(); }

} // namespace wd
