/*
 * Loads two shared libraries at run time and fills a table of function pointers from them, all or
 * nothing: the caller gets a complete table or null. The macro lists that declare the table's
 * fields also drive the lookups, so the two cannot drift apart. The table for normal use is made
 * once, on first request, and kept in a static.
 */
#include "platform/soundlibraries.h"

#include <QLibrary>

namespace tavolin {
namespace {

// Resolves every listed function of `library` into `target`; false (with the
// missing name in `error`) when one is absent.
template <typename Function>
bool resolve(QLibrary& library, const char* name, Function& target, QString* error) {
    target = reinterpret_cast<Function>(library.resolve(name));
    if (target) return true;
    *error = QStringLiteral("%1 has no function %2").arg(library.fileName(), QLatin1String(name));
    return false;
}

bool open(QLibrary& library, QString* error) {
    // Kept loaded to the end of the run: the audio thread calls into it.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (library.load()) return true;
    *error = library.errorString();
    return false;
}

}  // namespace

std::unique_ptr<const SoundLibraries> loadSoundLibraries(const QString& sdlName, int sdlVersion,
                                                         const QString& sndfileName,
                                                         int sndfileVersion, QString* error) {
    QLibrary sdl(sdlName, sdlVersion);
    QLibrary sndfile(sndfileName, sndfileVersion);
    QString why;
    auto functions = std::make_unique<SoundLibraries>();
    // Every step runs only while `ok` holds, so `why` keeps the first failure.
    bool ok = open(sdl, &why) && open(sndfile, &why);
#define TAVOLIN_RESOLVE_SDL(name) ok = ok && resolve(sdl, #name, functions->name, &why);
#define TAVOLIN_RESOLVE_SNDFILE(name) ok = ok && resolve(sndfile, #name, functions->name, &why);
    // Each name becomes one lookup, such as resolve(sdl, "SDL_GetError", functions->SDL_GetError,
    // &why).
    TAVOLIN_SDL_FUNCTIONS(TAVOLIN_RESOLVE_SDL)
    TAVOLIN_SNDFILE_FUNCTIONS(TAVOLIN_RESOLVE_SNDFILE)
#undef TAVOLIN_RESOLVE_SDL
#undef TAVOLIN_RESOLVE_SNDFILE
    if (!ok) {
        if (error) *error = QStringLiteral("The sound libraries cannot be loaded: %1").arg(why);
        return nullptr;
    }
    // Destroying the local QLibrary objects does not unload the libraries, so the pointers stay
    // valid.
    return functions;
}

const SoundLibraries* soundLibraries(QString* error) {
    // Must be declared before `loaded`, whose initializer writes to it; being static, it gives
    // later callers the same reason.
    static QString failure;
    static const std::unique_ptr<const SoundLibraries> loaded =
        loadSoundLibraries(QStringLiteral("SDL2-2.0"), 0, QStringLiteral("sndfile"), 1, &failure);
    if (!loaded && error) *error = failure;
    return loaded.get();
}

}  // namespace tavolin
