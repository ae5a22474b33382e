// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MenuItemAccessors.h"
#include "ui/SingleWindow.h"

#include <QMainWindow>
#include <cstddef>
#include <filesystem>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace ostrel {

class BackdropCanvas;
class ContentArea;
class MouseDownButton;
class RoundRectangle;
struct ModelSet;

// The main window: the user types the number of models, presses Load Data to pick a model-set
// file, and reads the reports that collect in the results area. Closing it ends the program.
class ControlWnd : public QMainWindow, public MenuItemAccessors, public SingleWindow<ControlWnd> {
    Q_OBJECT

public:
    // The area below the menu bar that the controls' positions are measured in.
    ContentArea* contentArea() const { return content_; }
    QLineEdit* pFld() const { return pFld_; }
    QPushButton* clearBtn() const;
    QPushButton* helpBtn() const;
    QPushButton* calcBtn() const;
    QTextEdit* ResultsFld() const { return ResultsFld_; }
    QLabel* Label1() const { return Label1_; }
    QLineEdit* TextField1() const { return TextField1_; }
    BackdropCanvas* Canvas1() const { return Canvas1_; }
    RoundRectangle* RoundRectangle1() const { return RoundRectangle1_; }

    // Key handlers, judging a key by its code (see keyCode); true consumes the key.
    bool pFld_KeyDown(int key);
    bool ResultsFld_KeyDown(int key);
    // Run when the mouse button goes down on the button; false leaves the press to the button.
    bool clearBtn_MouseDown();
    bool helpBtn_MouseDown();
    bool calcBtn_MouseDown();

    // Menu commands of this window; true when done.
    bool FileQuit_Action();
    bool InfoItem_Action();
    bool AboutItem_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class SingleWindow<ControlWnd>;
    ControlWnd();

    void Layout();
    void CreateControls();
    void CreateControls0();
    void AddMenuHandlers();
    void createCountField();
    MouseDownButton* addButton(const QString& name, const QString& caption, const QRect& where,
                               bool (ControlWnd::*handler)());
    void createResultsArea();
    void createCreditLine();
    void createPrompt();
    void createTitleCanvas();
    void createRule();

    void pFld_Open();
    void Label1_Open();
    void TextField1_Open();
    void Event_Close();

    bool filterKey(QObject* control, const QKeyEvent& key);
    bool filterText(QObject* control, const QString& text);
    bool filterCode(QObject* control, int code);
    std::optional<std::size_t> checkedCount();
    std::optional<std::filesystem::path> chosenModelFile();
    bool readModels(const std::filesystem::path& file, std::size_t count, ModelSet& set);
    void refuse(const QString& message);

    ContentArea* content_ = nullptr;
    QLineEdit* pFld_ = nullptr;
    MouseDownButton* clearBtn_ = nullptr;
    MouseDownButton* helpBtn_ = nullptr;
    MouseDownButton* calcBtn_ = nullptr;
    QTextEdit* ResultsFld_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLineEdit* TextField1_ = nullptr;
    BackdropCanvas* Canvas1_ = nullptr;
    RoundRectangle* RoundRectangle1_ = nullptr;
};

} // namespace ostrel
