// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartUp.h"

#include "app/Desktop.h"
#include "app/HandlerGuard.h"
#include "app/Ostrel.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace ostrel {
namespace {

QtMessageHandler qtHandler = nullptr;

// Qt ends the process with abort() when no platform plugin can open a display.
void reportNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        qtHandler(type, context, message);
        return;
    }
    std::fprintf(stderr,
                 "Ostrel cannot start: no display could be opened. Run it in a desktop session, "
                 "or set DISPLAY or WAYLAND_DISPLAY.\n(%s)\n",
                 qPrintable(message.section(QLatin1Char('\n'), 0, 0)));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

std::unique_ptr<Ostrel> StartUp::makeApplication(char* programPath) {
    // Qt keeps referring to these for as long as the application object lives.
    static int argumentCount = 1;
    static char* arguments[] = {programPath, nullptr};
    qtHandler = qInstallMessageHandler(reportNoDisplay);
    auto application = std::make_unique<Ostrel>(argumentCount, arguments);
    qInstallMessageHandler(qtHandler);
    return application;
}

int StartUp::runGuarded(const std::function<int()>& program) {
    try {
        return program();
    } catch (...) {
        const QString text = QStringLiteral("Ostrel could not go on and ends now:\n%1")
                                 .arg(HandlerGuard::describe(std::current_exception()));
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::fflush(stderr);
        try {
            Desktop::current().showMessage(nullptr, text);
        } catch (...) {
            // stderr has it already.
        }
        return 1;
    }
}

} // namespace ostrel
