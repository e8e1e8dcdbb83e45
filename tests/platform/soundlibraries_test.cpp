/*
 * Checks that the run-time loader finds the sound functions in the system's libraries, and that a
 * failed load gives null with a readable error.
 */
#include "platform/soundlibraries.h"

#include <gtest/gtest.h>

using namespace tavolin;

TEST(SoundLibraries, TheSystemsLibrariesGiveEveryFunction) {
    QString error;
    const SoundLibraries* libraries = soundLibraries(&error);
    ASSERT_NE(libraries, nullptr) << error.toStdString();
    EXPECT_NE(libraries->SDL_OpenAudioDevice, nullptr);
    EXPECT_NE(libraries->sf_open, nullptr);
    // A second call, here without an error pointer, gives the same pointer.
    EXPECT_EQ(soundLibraries(), libraries);
}

TEST(SoundLibraries, AMissingLibraryIsReportedAndNothingIsLoaded) {
    struct Case {
        const char* sdl;
        const char* sndfile;
    };
    // One name is wrong in each case, so either library alone can fail the whole load.
    for (const Case& c :
         {Case{"tavolin-no-such-sdl", "sndfile"}, Case{"SDL2-2.0", "tavolin-no-such-sndfile"}}) {
        QString error;
        const auto libraries = loadSoundLibraries(QString::fromLatin1(c.sdl), 0,
                                                  QString::fromLatin1(c.sndfile), 1, &error);
        EXPECT_EQ(libraries, nullptr);
        EXPECT_TRUE(error.startsWith("The sound libraries cannot be loaded"))
            << error.toStdString();
        EXPECT_TRUE(error.contains("tavolin-no-such")) << error.toStdString();
    }
}
