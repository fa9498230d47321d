#pragma once

namespace wd {

// The sound libraries below OpenAL write their complaints to standard error themselves: ALSA's
// lines when a machine has no sound card, OpenAL Soft's own errors. ALSA's go to our log at debug
// level instead (WRECKDOLL_LOG=debug shows them) and OpenAL Soft's to "openal.log" in the data
// folder, where the game's own warning says what they mean for the player.
class SoundLibraryLog {
public:
    // Before the first device is opened (OpenAL Soft reads where to log when it is first used).
    static void route();
    // Where OpenAL Soft's lines went ("" when they stayed on standard error).
    static const char* openAlLogFile();
};

} // namespace wd
