// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QuitSignals.h"

#include "app/Ostrel.h"

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ostrel {

#ifdef Q_OS_UNIX
namespace {

int quitPipe[2] = {-1, -1};

extern "C" void onQuitSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(quitPipe[1], &byte, 1);
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(quitPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [] {
        char byte = 0;
        while (::read(quitPipe[0], &byte, 1) > 0) {
        }
        Ostrel::quitApplication();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
#else
// Windows sends a GUI program no such signals; ending the session reaches Qt as its own event.
QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {}
#endif

void QuitSignals::install(QObject* parent) {
    new QuitSignals(parent);
}

} // namespace ostrel
