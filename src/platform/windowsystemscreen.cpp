/*
 * Predicts which window system Qt will use and asks X11 or Wayland directly for the pixel size of
 * one screen. The client libraries are opened at run time and their functions kept in tables, so a
 * system without them gets an empty answer instead of failing to start. Each query opens its own
 * short connection, reads what it needs and closes it again. Failures along the way, from a
 * missing library to a server that does not answer, end in std::nullopt.
 */
#include "platform/windowsystemscreen.h"

#include <wayland-client-core.h>
#include <wayland-client-protocol.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QLibrary>
#include <QLibraryInfo>
#include <cstdlib>
#include <memory>

namespace tavolin {

// Walks the platform list in order and stops at the first entry that decides the matter. An
// unknown plugin name ends the search with Other even if known names follow; only empty entries
// and Wayland without its plugin are passed over.
WindowSystem expectedWindowSystem(const QByteArray& requestedPlatforms,
                                  const QByteArray& sessionType,
                                  const std::function<bool()>& waylandPluginInstalled) {
    QByteArray platforms = requestedPlatforms;
    // In a Wayland session with no request and no Wayland plugin, the list "wayland;xcb" skips its
    // first entry and gives X11. A requested list of just "wayland" would run out and give Other.
    if (platforms.isEmpty()) platforms = sessionType == "wayland" ? "wayland;xcb" : "xcb";
    for (const QByteArray& entry : platforms.split(';')) {
        const QByteArray name = entry.trimmed();
        // "-platform xcb:option=value" passes options after a colon.
        const qsizetype colon = name.indexOf(':');
        // "xcb:option=value" becomes "xcb"; a name without a colon is used whole.
        const QByteArray plugin = colon < 0 ? name : name.left(colon);
        if (plugin.isEmpty()) continue;
        if (plugin == "offscreen" || plugin == "minimal") return WindowSystem::Virtual;
        if (plugin == "xcb") return WindowSystem::X11;
        // The prefix also matches variants such as "wayland-egl". The callback runs only when such
        // an entry is reached, so other lists cost no folder search.
        if (plugin.startsWith("wayland")) {
            if (waylandPluginInstalled()) return WindowSystem::Wayland;
            continue;  // Qt moves on to the next platform of the list
        }
        return WindowSystem::Other;
    }
    return WindowSystem::Other;
}

// Searches the folders for a file named like a Wayland platform plugin, without loading it. One
// hit is enough, so the order of the folders does not matter, and a folder that does not exist
// simply lists nothing.
bool qtWaylandPluginInstalled() {
    QStringList folders;
    const QByteArray pluginPath = qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    // This variable names the folder that holds the platform plugins itself, while QT_PLUGIN_PATH
    // lists plugin roots, which need "/platforms" appended.
    if (!pluginPath.isEmpty()) folders.append(QString::fromLocal8Bit(pluginPath));
    for (const QString& path : QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH"))
                                   .split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders.append(path + QStringLiteral("/platforms"));
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    for (const QString& folder : folders) {
        if (!QDir(folder).entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

namespace {

// Resolves `name` from `library` into `target`; false when it is absent.
template <typename Pointer>
bool resolve(QLibrary& library, const char* name, Pointer& target) {
    // Serves functions and data alike: for a data symbol such as xcb_randr_id the address found is
    // the pointer to the object. The target's type comes from the field, so nothing checks it
    // against the symbol name.
    target = reinterpret_cast<Pointer>(library.resolve(name));
    return target != nullptr;
}

// ---------------------------------------------------------------- X11

struct XcbFunctions {
    // decltype takes the signatures from the headers without referring to the functions
    // themselves, so the program needs no link to these libraries. Fields and names are paired by
    // hand in xcbFunctions().
    decltype(&xcb_connect) connect = nullptr;
    decltype(&xcb_connection_has_error) connectionHasError = nullptr;
    decltype(&xcb_disconnect) disconnect = nullptr;
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) setupRootsIterator = nullptr;
    decltype(&xcb_screen_next) screenNext = nullptr;
    decltype(&xcb_get_extension_data) getExtensionData = nullptr;
    xcb_extension_t* randrId = nullptr;
    decltype(&xcb_randr_query_version) randrQueryVersion = nullptr;
    decltype(&xcb_randr_query_version_reply) randrQueryVersionReply = nullptr;
    decltype(&xcb_randr_get_monitors) randrGetMonitors = nullptr;
    decltype(&xcb_randr_get_monitors_reply) randrGetMonitorsReply = nullptr;
    decltype(&xcb_randr_get_monitors_monitors_iterator) randrMonitorsIterator = nullptr;
    decltype(&xcb_randr_monitor_info_next) randrMonitorInfoNext = nullptr;
};

// Loaded once and kept: Qt's own X11 plugin loads the same libraries later.
const XcbFunctions* xcbFunctions() {
    // The static is initialised once, even with several threads, and a failure is remembered too:
    // after a null result, later calls do not try again.
    static const std::unique_ptr<const XcbFunctions> loaded =
        []() -> std::unique_ptr<XcbFunctions> {
        // The version number picks libxcb.so.1, the name that runtime packages install, rather
        // than the unversioned link of development packages.
        QLibrary xcb(QStringLiteral("xcb"), 1);
        QLibrary randr(QStringLiteral("xcb-randr"), 0);
        // The table outlives these QLibrary objects, so its pointers stay valid only while the
        // libraries remain loaded.
        xcb.setLoadHints(QLibrary::PreventUnloadHint);
        randr.setLoadHints(QLibrary::PreventUnloadHint);
        if (!xcb.load() || !randr.load()) return nullptr;
        auto f = std::make_unique<XcbFunctions>();
        const bool ok =
            resolve(xcb, "xcb_connect", f->connect) &&
            resolve(xcb, "xcb_connection_has_error", f->connectionHasError) &&
            resolve(xcb, "xcb_disconnect", f->disconnect) &&
            resolve(xcb, "xcb_get_setup", f->getSetup) &&
            resolve(xcb, "xcb_setup_roots_iterator", f->setupRootsIterator) &&
            resolve(xcb, "xcb_screen_next", f->screenNext) &&
            resolve(xcb, "xcb_get_extension_data", f->getExtensionData) &&
            resolve(randr, "xcb_randr_id", f->randrId) &&
            resolve(randr, "xcb_randr_query_version", f->randrQueryVersion) &&
            resolve(randr, "xcb_randr_query_version_reply", f->randrQueryVersionReply) &&
            resolve(randr, "xcb_randr_get_monitors", f->randrGetMonitors) &&
            resolve(randr, "xcb_randr_get_monitors_reply", f->randrGetMonitorsReply) &&
            resolve(randr, "xcb_randr_get_monitors_monitors_iterator", f->randrMonitorsIterator) &&
            resolve(randr, "xcb_randr_monitor_info_next", f->randrMonitorInfoNext);
        // One missing symbol rejects the whole table, so callers may use every field without
        // testing it for null.
        if (!ok) return nullptr;
        return f;
    }();
    return loaded.get();
}

// xcb hands out replies allocated with malloc(), which the caller must release with free(), not
// delete.
struct FreeDeleter {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, FreeDeleter>;

// The monitor requests exist from RandR 1.5 on, so a server that reports 1.4 is turned down here
// and 1.6 passes. This must be asked before primaryMonitor() sends its request.
bool hasRandrMonitors(const XcbFunctions& x, xcb_connection_t* connection) {
    // This reply belongs to the connection's cache and must not be freed, hence the plain pointer.
    const xcb_query_extension_reply_t* extension = x.getExtensionData(connection, x.randrId);
    if (!extension || !extension->present) return false;
    const XcbReply<xcb_randr_query_version_reply_t> version(
        x.randrQueryVersionReply(connection, x.randrQueryVersion(connection, 1, 5), nullptr));
    return version && (version->major_version > 1 || version->minor_version >= 5);
}

// Returns the monitor marked primary, or else the first one with a usable size. With 1920x1080
// listed first and a primary 2560x1440 second, the result is 2560x1440. It is empty when the
// request fails or no monitor has a size.
std::optional<NativeScreen> primaryMonitor(const XcbFunctions& x, xcb_connection_t* connection,
                                           xcb_window_t root) {
    const XcbReply<xcb_randr_get_monitors_reply_t> monitors(x.randrGetMonitorsReply(
        connection, x.randrGetMonitors(connection, root, /*get_active=*/1), nullptr));
    if (!monitors) return std::nullopt;
    std::optional<NativeScreen> first;
    // Monitor records vary in length because each carries its list of outputs, so only the
    // library's own step function can find the next one. They lie inside the reply, which must
    // outlive the loop.
    for (auto it = x.randrMonitorsIterator(monitors.get()); it.rem; x.randrMonitorInfoNext(&it)) {
        const NativeScreen screen{QSize(it.data->width, it.data->height)};
        if (screen.pixels.isEmpty()) continue;
        if (it.data->primary) return screen;
        if (!first) first = screen;
    }
    return first;
}

}  // namespace

std::optional<NativeScreen> askX11PrimaryMonitor(const QByteArray& displayName) {
    const XcbFunctions* x = xcbFunctions();
    if (!x) return std::nullopt;
    int screenNumber = 0;
    // An empty name passes null, which makes xcb use DISPLAY. The deleter also closes a connection
    // that failed, which xcb requires.
    const std::unique_ptr<xcb_connection_t, decltype(x->disconnect)> connection(
        x->connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber),
        x->disconnect);
    // xcb_connect() reports failure through an error state on the object it returns, so the null
    // test alone would not notice it.
    if (!connection || x->connectionHasError(connection.get())) return std::nullopt;
    xcb_screen_iterator_t roots = x->setupRootsIterator(x->getSetup(connection.get()));
    // xcb takes the screen number from the display name: ":0.1" gives 1, so one step leads to the
    // second root. If the server has fewer screens, rem reaches 0 and the query ends below.
    for (int i = 0; i < screenNumber && roots.rem; ++i)
        x->screenNext(&roots);
    if (!roots.rem || !hasRandrMonitors(*x, connection.get())) return std::nullopt;
    return primaryMonitor(*x, connection.get(), roots.data->root);
}

namespace {

// ---------------------------------------------------------------- Wayland

struct WaylandFunctions {
    // The protocol header's inline helpers call the library directly and would need it at link
    // time. The code below therefore builds its requests from these lower-level proxy functions.
    decltype(&wl_display_connect) displayConnect = nullptr;
    decltype(&wl_display_disconnect) displayDisconnect = nullptr;
    decltype(&wl_display_roundtrip) displayRoundtrip = nullptr;
    decltype(&wl_proxy_marshal_constructor) marshalConstructor = nullptr;
    decltype(&wl_proxy_marshal_constructor_versioned) marshalConstructorVersioned = nullptr;
    decltype(&wl_proxy_add_listener) addListener = nullptr;
    decltype(&wl_proxy_destroy) destroy = nullptr;
    const wl_interface* registryInterface = nullptr;
    const wl_interface* outputInterface = nullptr;
};

// Loads and keeps its table in the same way as xcbFunctions(), including a failed attempt.
const WaylandFunctions* waylandFunctions() {
    static const std::unique_ptr<const WaylandFunctions> loaded =
        []() -> std::unique_ptr<WaylandFunctions> {
        QLibrary client(QStringLiteral("wayland-client"), 0);
        client.setLoadHints(QLibrary::PreventUnloadHint);
        if (!client.load()) return nullptr;
        auto f = std::make_unique<WaylandFunctions>();
        const bool ok = resolve(client, "wl_display_connect", f->displayConnect) &&
                        resolve(client, "wl_display_disconnect", f->displayDisconnect) &&
                        resolve(client, "wl_display_roundtrip", f->displayRoundtrip) &&
                        resolve(client, "wl_proxy_marshal_constructor", f->marshalConstructor) &&
                        resolve(client, "wl_proxy_marshal_constructor_versioned",
                                f->marshalConstructorVersioned) &&
                        resolve(client, "wl_proxy_add_listener", f->addListener) &&
                        resolve(client, "wl_proxy_destroy", f->destroy) &&
                        resolve(client, "wl_registry_interface", f->registryInterface) &&
                        resolve(client, "wl_output_interface", f->outputInterface);
        if (!ok) return nullptr;
        return f;
    }();
    return loaded.get();
}

// What the registry and the first output tell while the compositor is asked.
struct WaylandAnswer {
    const WaylandFunctions* functions = nullptr;
    wl_output* output = nullptr;
    QSize mode;
    int transform = WL_OUTPUT_TRANSFORM_NORMAL;
    int scale = 1;
};

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version);
void onGlobalRemove(void*, wl_registry*, uint32_t) {}
// Entries match events by position, so their order is fixed by the protocol. Events of no interest
// still get an empty function, because libwayland aborts on a null entry.
const wl_registry_listener kRegistryListener = {onGlobal, onGlobalRemove};

void onGeometry(void* data, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                const char*, int32_t transform) {
    static_cast<WaylandAnswer*>(data)->transform = transform;
}
void onMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    // An output may announce several modes; only the one flagged as current is its actual size.
    if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<WaylandAnswer*>(data)->mode = {width, height};
}
void onDone(void*, wl_output*) {}
void onScale(void* data, wl_output*, int32_t factor) {
    static_cast<WaylandAnswer*>(data)->scale = factor;
}
void onName(void*, wl_output*, const char*) {}
void onDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {onGeometry, onMode, onDone,
                                            onScale,    onName, onDescription};

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto* answer = static_cast<WaylandAnswer*>(data);
    // Takes the first output announced and ignores later ones, as core Wayland does not name a
    // primary output.
    if (answer->output || qstrcmp(interface, "wl_output") != 0) return;
    // Version 2 brings the scale and "done"; nothing later is needed.
    const uint32_t bound = std::min<uint32_t>(version, 2);
    const WaylandFunctions& f = *answer->functions;
    // The arguments after the version follow the bind request: the global's number, interface name
    // and version, then a null where the library puts the new object's id.
    answer->output = reinterpret_cast<wl_output*>(
        f.marshalConstructorVersioned(reinterpret_cast<wl_proxy*>(registry), WL_REGISTRY_BIND,
                                      f.outputInterface, bound, name, "wl_output", bound, nullptr));
    // The listener is attached at once, before the output's events are dispatched in the next
    // round trip; events without a listener are lost.
    if (answer->output)
        f.addListener(
            reinterpret_cast<wl_proxy*>(answer->output),
            reinterpret_cast<void (**)(void)>(const_cast<wl_output_listener*>(&kOutputListener)),
            answer);
}

// The mode describes the panel before rotation, so quarter turns swap the sides: 1920x1080 turned
// by 90 degrees becomes 1080x1920. Half turns and plain flips keep the size.
QSize turned(QSize mode, int transform) {
    switch (transform) {
        case WL_OUTPUT_TRANSFORM_90:
        case WL_OUTPUT_TRANSFORM_270:
        case WL_OUTPUT_TRANSFORM_FLIPPED_90:
        case WL_OUTPUT_TRANSFORM_FLIPPED_270:
            return mode.transposed();
        default:
            return mode;
    }
}

}  // namespace

std::optional<NativeScreen> askWaylandFirstOutput(const QByteArray& displayName) {
    const WaylandFunctions* f = waylandFunctions();
    if (!f) return std::nullopt;
    const std::unique_ptr<wl_display, decltype(f->displayDisconnect)> display(
        f->displayConnect(displayName.isEmpty() ? nullptr : displayName.constData()),
        f->displayDisconnect);
    if (!display) return std::nullopt;
    WaylandAnswer answer;
    answer.functions = f;
    auto* registry = reinterpret_cast<wl_registry*>(
        f->marshalConstructor(reinterpret_cast<wl_proxy*>(display.get()), WL_DISPLAY_GET_REGISTRY,
                              f->registryInterface, nullptr));
    if (!registry) return std::nullopt;
    f->addListener(
        reinterpret_cast<wl_proxy*>(registry),
        reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&kRegistryListener)),
        &answer);
    // The first round trip brings the globals, the second the output's state.
    const bool answered = f->displayRoundtrip(display.get()) >= 0 &&
                          (!answer.output || f->displayRoundtrip(display.get()) >= 0);
    // Both proxies go before the display is disconnected at the end of the function. Their
    // listeners point to the local answer, so they must not outlive it.
    if (answer.output) f->destroy(reinterpret_cast<wl_proxy*>(answer.output));
    f->destroy(reinterpret_cast<wl_proxy*>(registry));
    if (!answered || answer.mode.isEmpty()) return std::nullopt;
    // The size stays in physical pixels and the scale is passed on beside it, not divided out. A
    // factor below 1 is raised to 1.
    return NativeScreen{turned(answer.mode, answer.transform), std::max(answer.scale, 1)};
}

}  // namespace tavolin
