#include "platform/audio/SoundLibraryLog.h"

#include "platform/base/Log.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

// ALSA's complaints (a machine with no sound card has nine of them) reach our log at debug level,
// with where ALSA said them, instead of ALSA's own lines on standard error.
TEST(SoundLibraryLog, ALSAComplaintsGoToOurLogAtDebugLevel) {
    wd::SoundLibraryLog::route();
    wd::LogCapture log;
    snd_pcm_t* pcm = nullptr;
    ASSERT_LT(snd_pcm_open(&pcm, "wreckdoll-no-such-device", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK), 0);
    EXPECT_TRUE(log.contains("ALSA: Unknown PCM wreckdoll-no-such-device"));
    EXPECT_FALSE(log.containsError("ALSA"));
}
