#pragma once

#include <SDL.h>
#include <sndfile.h>

#include <QString>
#include <memory>

namespace tavolin {

// The functions of SDL2 (audio output) and libsndfile (reading sounds) that
// the sound device uses. The two libraries, with the sound servers and codecs
// they bring, are loaded when the first sound is opened rather than at start:
// loading them costs about a quarter of the time the first screen takes to
// appear, and a pupil who never hears a sound never pays it.
// clang-format off
#define TAVOLIN_SDL_FUNCTIONS(X) \
    X(SDL_SetHint)               \
    X(SDL_InitSubSystem)         \
    X(SDL_GetError)              \
    X(SDL_OpenAudioDevice)       \
    X(SDL_PauseAudioDevice)      \
    X(SDL_LockAudioDevice)       \
    X(SDL_UnlockAudioDevice)     \
    X(SDL_NewAudioStream)        \
    X(SDL_FreeAudioStream)       \
    X(SDL_AudioStreamPut)        \
    X(SDL_AudioStreamGet)        \
    X(SDL_AudioStreamFlush)      \
    X(SDL_AudioStreamClear)      \
    X(SDL_AudioStreamAvailable)
#define TAVOLIN_SNDFILE_FUNCTIONS(X) \
    X(sf_open)                       \
    X(sf_close)                      \
    X(sf_strerror)                   \
    X(sf_readf_float)                \
    X(sf_seek)
// clang-format on

struct SoundLibraries {
#define TAVOLIN_SOUND_FUNCTION(name) decltype(&::name) name = nullptr;
    TAVOLIN_SDL_FUNCTIONS(TAVOLIN_SOUND_FUNCTION)
    TAVOLIN_SNDFILE_FUNCTIONS(TAVOLIN_SOUND_FUNCTION)
#undef TAVOLIN_SOUND_FUNCTION
};

// The libraries, loaded by the first call; null when one of them (or one of
// its functions) cannot be loaded, with the reason in `error`. A failed load
// is not tried again.
const SoundLibraries* soundLibraries(QString* error = nullptr);

// Loads the two libraries by these names (the system's run-time names by
// default); for tests of a missing library.
std::unique_ptr<const SoundLibraries> loadSoundLibraries(const QString& sdlName, int sdlVersion,
                                                         const QString& sndfileName,
                                                         int sndfileVersion, QString* error);

}  // namespace tavolin
