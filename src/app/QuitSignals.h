// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace ostrel {

// SIGTERM (a logout, a service manager) and SIGINT (Ctrl+C in a terminal) end the program as
// File, Exit does, with exit status 0, instead of killing it. A signal handler may do almost
// nothing, so it only writes a byte into a pipe, which the event loop watches.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    // Installs the handlers, for the lifetime of the returned object's parent.
    static void install(QObject* parent);

private:
    explicit QuitSignals(QObject* parent);
};

} // namespace ostrel
