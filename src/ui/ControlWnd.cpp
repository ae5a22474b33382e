// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ControlWnd.h"

#include "OstrelVersion.h"
#include "app/Desktop.h"
#include "app/HandlerGuard.h"
#include "app/MenuBar1.h"
#include "app/Ostrel.h"
#include "files/ModelFileReader.h"
#include "messages/Messages.h"
#include "model/Statistics.h"
#include "ui/AboutWnd.h"
#include "ui/BackdropCanvas.h"
#include "ui/ContentArea.h"
#include "ui/KeyCode.h"
#include "ui/ModelCount.h"
#include "ui/MouseDownButton.h"
#include "ui/PictureLibrary.h"
#include "ui/PromptField.h"
#include "ui/ResultsReport.h"
#include "ui/RoundRectangle.h"
#include "ui/SystemFont.h"
#include "ui/TextArea.h"
#include "ui/WindowFront.h"
#include "ui/helpWnd.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <algorithm>
#include <variant>

namespace ostrel {
namespace {

// The main window: it builds its menu bar and a fixed 700 by 600 white content area, places every
// control on that area, then hooks the File and Info menu items. Keys, input-method text and drops
// aimed at the count field or the results area pass through eventFilter, which turns them into key
// codes and lets pFld_KeyDown or ResultsFld_KeyDown refuse them with a beep. Load Data runs a
// chain: checkedCount, chosenModelFile, readModels, Statistics::compute and appendReport. Any step
// that fails ends the chain, and refuse shows its message and returns focus to the count field.
void setTextColours(QWidget* control, const QColor& text, const QColor& background) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, background);
    control->setPalette(palette);
}

void place(QWidget* control, const QString& name, const QRect& where) {
    control->setObjectName(name);
    control->setGeometry(where);
}

// Digits are codes 48 to 57, so '7' (55) passes and 'a' (97) or '-' (45) is refused; 28 and 29
// stand for the left and right arrows.
bool isCountKey(int key) {
    constexpr int backspace = 8, tab = 9, left = 28, right = 29, forwardDelete = 127;
    const bool digit = key > 47 && key < 58;
    return digit || key == backspace || key == tab || key == forwardDelete || key == left ||
           key == right;
}

// Codes 48 to 122 take the digits, both cases of letters and the punctuation between them, while
// ',' (44) and '-' (45) are refused.
bool isResultsKey(int key) {
    constexpr int backspace = 8, tab = 9, returnKey = 13, space = 32, point = 46,
                  forwardDelete = 127;
    const bool digitLetterOrPunctuation = key > 47 && key < 123;
    return digitLetterOrPunctuation || key == backspace || key == tab || key == forwardDelete ||
           key == returnKey || key == point || key == space;
}

} // namespace

// Layout must run first, because it creates content_, the parent of every control that
// CreateControls places.
ControlWnd::ControlWnd() : MenuItemAccessors(this) {
    Layout();
    CreateControls();
    AddMenuHandlers();
}

QPushButton* ControlWnd::clearBtn() const {
    return clearBtn_;
}

QPushButton* ControlWnd::helpBtn() const {
    return helpBtn_;
}

QPushButton* ControlWnd::calcBtn() const {
    return calcBtn_;
}

// The menu bar is set before the central widget, so the fixed-size layout counts both of them in
// the window's size.
void ControlWnd::Layout() {
    setMenuBar(MenuBar1::instance().buildBar(this));
    setObjectName(QStringLiteral("ControlWnd"));
    setWindowTitle(QStringLiteral("Ostrel"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    content_ = new ContentArea(QSize(700, 600), this);
    content_->setFixedSize(content_->sizeHint());
    content_->fillWith(Qt::white);
    setCentralWidget(content_);
    // The window keeps the size of its menu bar and content area: it cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// The _Open steps run only after every control exists and the prompt holds its text, which
// TextField1_Open measures.
void ControlWnd::CreateControls() {
    CreateControls0();
    pFld_Open();
    Label1_Open();
    TextField1_Open();
}

// The controls in creation order, which is also their stacking order, back to front.
void ControlWnd::CreateControls0() {
    // Created first, the count field sits at the back. createPrompt hands it to the prompt field,
    // so it must exist before that runs.
    createCountField();
    clearBtn_ = addButton(QStringLiteral("clearBtn"), QStringLiteral("Clear"),
                          QRect(300, 531, 100, 50), &ControlWnd::clearBtn_MouseDown);
    helpBtn_ = addButton(QStringLiteral("helpBtn"), QStringLiteral("Information"),
                         QRect(554, 531, 100, 50), &ControlWnd::helpBtn_MouseDown);
    calcBtn_ = addButton(QStringLiteral("calcBtn"), QStringLiteral("Load Data"),
                         QRect(46, 530, 125, 50), &ControlWnd::calcBtn_MouseDown);
    createResultsArea();
    createCreditLine();
    createPrompt();
    createTitleCanvas();
    createRule();
}

void ControlWnd::createCountField() {
    pFld_ = new QLineEdit(content_);
    place(pFld_, QStringLiteral("pFld"), QRect(220, 141, 50, 22));
    pFld_->setFont(systemFont(12));
    pFld_->setAlignment(Qt::AlignCenter);
    setTextColours(pFld_, Qt::black, Qt::white);
    pFld_->setMaxLength(2);
    // The pattern accepts zero to two digits, so the empty field stays editable, and
    // ModelCount::check judges the value later.
    pFld_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), pFld_));
    pFld_->setFocusPolicy(Qt::StrongFocus);
    pFld_->setAccessibleName(QStringLiteral("Number of Models (2-99)"));
    pFld_->setAccessibleDescription(
        QStringLiteral("How many models the model-set file holds, a whole number from 2 to 99. "
                       "Load Data then reads that many lines of the file you choose."));
    // Keys reach eventFilter before the field sees them, so a refused key never lands in the text.
    pFld_->installEventFilter(this);
}

void ControlWnd::createResultsArea() {
    ResultsFld_ = new TextArea(content_);
    place(ResultsFld_, QStringLiteral("ResultsFld"), QRect(45, 187, 600, 325));
    ResultsFld_->setFont(systemFont(12));
    ResultsFld_->setFocusPolicy(Qt::ClickFocus);
    // The area stays hidden until calcBtn_MouseDown has a first report to append, and
    // clearBtn_MouseDown hides it again.
    ResultsFld_->setVisible(false);
    ResultsFld_->setAccessibleName(QStringLiteral("Results"));
    ResultsFld_->setAccessibleDescription(
        QStringLiteral("The reports of the model sets loaded, newest last, to select and copy."));
    ResultsFld_->installEventFilter(this);
    // Drops arrive at the viewport rather than at the text area itself, so eventFilter watches
    // both.
    ResultsFld_->viewport()->installEventFilter(this);
}

void ControlWnd::createCreditLine() {
    Label1_ = new QLabel(
        QStringLiteral("Model selection by the Akaike information criterion  -  written by %1")
            .arg(QString::fromUtf8(kMakerName)),
        content_);
    place(Label1_, QStringLiteral("Label1"), QRect(20, 70, 660, 20));
    Label1_->setFont(systemFont(11));
    Label1_->setAlignment(Qt::AlignCenter);
    QPalette palette = Label1_->palette();
    palette.setColor(QPalette::WindowText, QColor(0x3D, 0x00, 0x02));
    Label1_->setPalette(palette);
    Label1_->setTextInteractionFlags(Qt::NoTextInteraction);
}

void ControlWnd::createPrompt() {
    // The prompt field is given pFld_, which is why createCountField must run before this.
    TextField1_ = new PromptField(QStringLiteral("Number of Models (2-99):"), pFld_, content_);
    place(TextField1_, QStringLiteral("TextField1"), QRect(45, 144, 166, 22));
    TextField1_->setFont(systemFont(12, true));
    TextField1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColours(TextField1_, Qt::black, Qt::white);
    TextField1_->setFrame(false);
    TextField1_->setFocusPolicy(Qt::ClickFocus);
    TextField1_->setCursorPosition(0);
}

void ControlWnd::createTitleCanvas() {
    Canvas1_ = new BackdropCanvas(content_);
    Canvas1_->setObjectName(QStringLiteral("Canvas1"));
    Canvas1_->setAccessibleName(QStringLiteral("Ostrel"));
    // The picture comes first, before the canvas's own settings.
    Canvas1_->setBackdrop(Ostreltitle());
    Canvas1_->setGeometry(225, 5, 250, 70);
}

void ControlWnd::createRule() {
    RoundRectangle1_ = new RoundRectangle(content_);
    place(RoundRectangle1_, QStringLiteral("RoundRectangle1"), QRect(45, 170, 600, 5));
    RoundRectangle1_->setFillColor(QColor(0x80, 0x00, 0x02));
    RoundRectangle1_->setBorder(Qt::black, 1);
    RoundRectangle1_->setCorner(16, 16);
}

// Buttons take no focus, so a click leaves the keyboard focus in the count field. The handler is a
// member pointer called on this window, and its bool is passed back to MouseDownButton.
MouseDownButton* ControlWnd::addButton(const QString& name, const QString& caption,
                                       const QRect& where, bool (ControlWnd::*handler)()) {
    auto* button = new MouseDownButton(caption, content_);
    place(button, name, where);
    button->setFont(systemFont(12));
    button->setDefault(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMouseDownHandler([this, handler] { return (this->*handler)(); });
    return button;
}

void ControlWnd::pFld_Open() {
    pFld_->setFont(systemFont(12));
}

// Pixel size 9 replaces the 11-point font given in createCreditLine.
void ControlWnd::Label1_Open() {
    QFont font = Label1_->font();
    font.setPixelSize(9);
    Label1_->setFont(font);
}

// The platform's default size, or the largest below it at which the whole prompt shows: DejaVu
// Sans Bold at its default 12 px needs 174 px for the prompt, its field has room for 161.
void ControlWnd::TextField1_Open() {
    TextField1_->setFont(
        fittingFont(systemFont(0, true), TextField1_->text(), textRoom(*TextField1_)));
}

// Each handler returns true, and MenuBar1 receives that value for the item.
void ControlWnd::AddMenuHandlers() {
    MenuBar1& bar = MenuBar1::instance();
    bar.addMenuHandler(this, FileQuit(), [this] { return FileQuit_Action(); });
    bar.addMenuHandler(this, InfoItem(), [this] { return InfoItem_Action(); });
    bar.addMenuHandler(this, AboutItem(), [this] { return AboutItem_Action(); });
}

bool ControlWnd::eventFilter(QObject* watched, QEvent* event) {
    // A drop lands on the results area's viewport, the part of it that shows the text.
    QObject* control = watched == ResultsFld_->viewport() ? ResultsFld_ : watched;
    // Events for any other watched object go to the base class unfiltered.
    if (control != pFld_ && control != ResultsFld_)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Left unclaimed, the key goes to the menu item with that shortcut, not to the filters.
        if (!MenuBar1::instance().ownsShortcut(*static_cast<QKeyEvent*>(event)))
            return false;
        event->ignore();
        return true;
    case QEvent::KeyPress:
        // Returning true swallows a refused key; false lets the control handle it.
        return filterKey(control, *static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
        // If any character is refused, the whole committed string is dropped, not just that
        // character.
        return filterText(control, static_cast<QInputMethodEvent*>(event)->commitString());
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!filterText(control, drop->mimeData()->text()))
            return false;
        // The drop is ignored and consumed, so none of the dropped text is inserted; an accepted
        // drop falls through to the control.
        drop->ignore();
        return true;
    }
    default:
        return false;
    }
}

bool ControlWnd::filterKey(QObject* control, const QKeyEvent& key) {
    // A key for which keyCode has no code is never filtered and reaches the control as it is.
    const std::optional<int> code = keyCode(key);
    return code && filterCode(control, *code);
}

// Text that arrives whole, committed by an input method or dropped, is judged character by
// character as if typed; the first refused character refuses all of it.
bool ControlWnd::filterText(QObject* control, const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [&](QChar character) { return filterCode(control, character.unicode()); });
}

bool ControlWnd::filterCode(QObject* control, int code) {
    // The count field gets its own rule; every other control reaching here is the results area.
    return HandlerGuard::run(
        [&] { return control == pFld_ ? pFld_KeyDown(code) : ResultsFld_KeyDown(code); });
}

bool ControlWnd::pFld_KeyDown(int key) {
    // Every key in the count field empties the results area before it is judged, refused keys
    // included, but the area stays visible.
    ResultsFld_->clear();
    if (isCountKey(key))
        return false;
    // The beep and the true result together swallow the key.
    Desktop::current().beep();
    return true;
}

bool ControlWnd::ResultsFld_KeyDown(int key) {
    if (isResultsKey(key))
        return false;
    Desktop::current().beep();
    return true;
}

// Clears both fields, hides the results area until the next load, and puts the focus back in the
// count field.
bool ControlWnd::clearBtn_MouseDown() {
    pFld_->clear();
    ResultsFld_->clear();
    ResultsFld_->setVisible(false);
    pFld_->setFocus();
    return false;
}

bool ControlWnd::helpBtn_MouseDown() {
    showInFront(helpWnd::instance());
    return false;
}

// Each failing step has already shown its message, or shown nothing when the file choice was
// cancelled. This handler returns false in every case.
bool ControlWnd::calcBtn_MouseDown() {
    const std::optional<std::size_t> count = checkedCount();
    if (!count)
        return false;
    const std::optional<std::filesystem::path> file = chosenModelFile();
    if (!file)
        return false;
    ModelSet set;
    if (!readModels(*file, *count, set))
        return false;
    const std::optional<Statistics> statistics = Statistics::compute(set);
    // No usable statistics means no report; the message names the criterion as its "values"
    // parameter.
    if (!statistics) {
        refuse(QString::fromStdString(messages::kNoLowAic.text({{"values", Criterion().name()}})));
        return false;
    }
    // The area is made visible before the first report is appended to it; later reports follow the
    // earlier ones.
    ResultsFld_->setVisible(true);
    appendReport(ResultsFld_, set, *statistics, *file);
    return false;
}

std::optional<std::size_t> ControlWnd::checkedCount() {
    const auto checked = ModelCount::check(pFld_->text().toStdString());
    // check returns either the count or a message; a message means the count was refused.
    if (const auto* message = std::get_if<std::string>(&checked)) {
        refuse(QString::fromStdString(*message));
        return std::nullopt;
    }
    return std::get<std::size_t>(checked);
}

std::optional<std::filesystem::path> ControlWnd::chosenModelFile() {
    const std::optional<QString> chosen = Desktop::current().chooseFileToOpen(this);
    // A cancelled dialog or a path that no longer exists ends Load Data without any message.
    if (!chosen || !QFileInfo::exists(*chosen))
        return std::nullopt;
    // Converting through UTF-16 keeps non-ASCII file names intact on every platform.
    return std::filesystem::path(chosen->toStdU16String());
}

bool ControlWnd::readModels(const std::filesystem::path& file, std::size_t count, ModelSet& set) {
    ModelFileReader::Result models =
        ModelFileReader::read(file, {.count = count, .regularFilesOnly = true});
    if (const auto* failure = std::get_if<ModelFileReader::Failure>(&models)) {
        refuse(QString::fromStdString(failure->message));
        return false;
    }
    // The model set is moved out of the result rather than copied.
    set = std::get<ModelSet>(std::move(models));
    return true;
}

void ControlWnd::refuse(const QString& message) {
    Desktop::current().showMessage(this, message);
    // Focus goes back to the count field, the usual place to fix a refused load.
    pFld_->setFocus();
}

void ControlWnd::closeEvent(QCloseEvent* event) {
    HandlerGuard::run([this] { Event_Close(); });
    // The close is accepted even when the handler throws, since HandlerGuard::run wraps only
    // Event_Close.
    event->accept();
}

void ControlWnd::Event_Close() {
    Ostrel::quitApplication();
}

bool ControlWnd::FileQuit_Action() {
    Ostrel::quitApplication();
    return true;
}

bool ControlWnd::InfoItem_Action() {
    showInFront(helpWnd::instance());
    return true;
}

bool ControlWnd::AboutItem_Action() {
    showInFront(AboutWnd::instance());
    return true;
}

} // namespace ostrel
