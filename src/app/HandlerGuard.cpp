// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HandlerGuard.h"

#include "app/Desktop.h"

#include <QApplication>
#include <QString>

namespace ostrel {

QString HandlerGuard::describe(std::exception_ptr error) {
    // Rethrowing is how an exception_ptr is inspected: a std::exception gives its what() text,
    // read in the local 8-bit encoding, and anything else gives a fixed phrase.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return QString::fromLocal8Bit(exception.what());
    } catch (...) {
        return QStringLiteral("an error of unknown kind");
    }
}

void HandlerGuard::report(std::exception_ptr error) {
    const QString text = QStringLiteral("An unexpected error stopped the last action:\n%1\n\n"
                                        "Ostrel carries on; the action may be incomplete.")
                             .arg(describe(error));
    // showMessage may itself throw; catching everything here keeps report from throwing out of the
    // catch block in run and into Qt's event dispatch.
    try {
        Desktop::current().showMessage(QApplication::activeWindow(), text);
    } catch (...) {
        // Nothing is left to tell the user with; the program still carries on.
    }
}

} // namespace ostrel
