// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace ostrel {

// The few desktop services that block or make a sound: the beep, the modal message box and the
// open-file dialog. Everything goes through the installed instance so that tests can answer the
// dialogs instead of a person.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual void beep() = 0;
    // Shows `text` in a modal box with a single OK button and returns when it is dismissed.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // The file the user picked from a modal dialog that lists every file, or nothing on cancel.
    virtual std::optional<QString> chooseFileToOpen(QWidget* parent) = 0;

    // The installed instance; the real Qt dialogs until something else is installed.
    static Desktop& current();
    // Installs `desktop` (not owned); nullptr goes back to the Qt dialogs.
    static void install(Desktop* desktop);
};

} // namespace ostrel
