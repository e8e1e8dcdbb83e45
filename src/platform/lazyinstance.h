#pragma once

#include <QPointer>

#include <functional>
#include <utility>

namespace tavolin {

// The one window of a kind for the whole run (the player, the message window,
// the result dialog, the dictionary), found by the screens through a global
// accessor. The program gives a factory at start and the window is built when
// first asked for, so that windows hidden at start cost nothing before the
// first frame. A window built directly (a test's) becomes the current one.
template <class Window>
class LazyInstance {
  public:
    void setFactory(std::function<Window*()> factory) { factory_ = std::move(factory); }
    void set(Window* window) { current_ = window; }
    void forget(Window* window) {
        if (current_ == window) current_ = nullptr;
    }

    // The window, built now if there is none yet; null with neither.
    Window* get() {
        if (!current_ && factory_) {
            // Built once: a window gone at the end of the run is not made again.
            auto factory = std::exchange(factory_, nullptr);
            current_ = factory();
        }
        return current_;
    }

    // The window if it has been built; never builds it.
    Window* ifBuilt() const { return current_; }

  private:
    QPointer<Window> current_;
    std::function<Window*()> factory_;
};

}  // namespace tavolin
