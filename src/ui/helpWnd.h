// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MenuItemAccessors.h"
#include "ui/SingleWindow.h"

#include <QMainWindow>

class QTextEdit;

namespace ostrel {

class ContentArea;

// The Information window: the built-in help text in one editable text area. At most one is
// open; closing it discards it and its edits, and the next request builds a fresh one.
class helpWnd : public QMainWindow, public MenuItemAccessors, public SingleWindow<helpWnd> {
    Q_OBJECT

public:
    // The help text as built into the program, its lines separated by LF.
    static QString helpText();

    ContentArea* contentArea() const { return content_; }
    QTextEdit* EditField1() const { return EditField1_; }

    // Menu command of this window; true when done.
    bool ControlItem_Action();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class SingleWindow<helpWnd>;
    helpWnd();

    void Layout();
    void CreateControls();
    void AddMenuHandlers();
    void EditField1_Open();
    void alignEvidenceRatioTable();
    void alignResultsTable();

    ContentArea* content_ = nullptr;
    QTextEdit* EditField1_ = nullptr;
};

} // namespace ostrel
