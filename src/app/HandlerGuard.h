// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>
#include <utility>

namespace ostrel {

// Every event handler of the program runs through here: an exception that escapes a handler is
// shown in a message box and the program carries on, instead of unwinding through Qt's event
// dispatch (which is not built to pass exceptions on) and ending the process.
class HandlerGuard {
public:
    // Runs `handler` and returns its result; after an exception, a value-initialised result
    // (false for the handlers that answer whether they claimed an event).
    template <typename Handler> static auto run(Handler&& handler) -> decltype(handler()) {
        try {
            return std::forward<Handler>(handler)();
        } catch (...) {
            report(std::current_exception());
            return decltype(handler())();
        }
    }

    static void report(std::exception_ptr error);
    // What `error` says about itself, for a message.
    static QString describe(std::exception_ptr error);
};

} // namespace ostrel
