// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>

namespace ostrel {

// The class-level accessors of a window class of which at most one window is open at a time:
// `Window::instance()` finds the live window or builds and shows a new one, and
// `Window::existing()` builds nothing. The window class derives from SingleWindow<itself> and
// befriends it, so that only these accessors build it.
template <typename Window> class SingleWindow {
public:
    // The live window, or a new one, built and shown.
    static Window* instance() {
        QPointer<Window>& window = live();
        if (!window) {
            window = new Window;
            window->show();
        }
        return window;
    }

    // The live window, or nullptr; builds nothing.
    static Window* existing() { return live(); }

protected:
    // For a window that is closed now and deleted later: from now on a request builds a fresh one.
    static void forget(const Window* closing) {
        if (live() == closing)
            live() = nullptr;
    }

private:
    static QPointer<Window>& live() {
        static QPointer<Window> window;
        return window;
    }
};

} // namespace ostrel
