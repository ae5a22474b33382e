// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AboutWnd.h"

#include "OstrelVersion.h"
#include "app/HandlerGuard.h"
#include "ui/BackdropCanvas.h"
#include "ui/ControlWnd.h"
#include "ui/PictureLibrary.h"
#include "ui/SystemFont.h"
#include "ui/WindowFront.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

namespace ostrel {

AboutWnd::AboutWnd() {
    applyWindowSettings();
    CreateControls();
}

void AboutWnd::applyWindowSettings() {
    setObjectName(QStringLiteral("AboutWnd"));
    // A dialog frame without a title bar, so without any title-bar button; no menu bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setWindowTitle(QString());
    setFixedSize(450, 350);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
}

void AboutWnd::CreateControls() {
    createNotice();
    createLogo();
    startCountdown();
}

void AboutWnd::createNotice() {
    StaticText2_ = new QLabel(QString::fromUtf8(kCopyrightNotice), this);
    StaticText2_->setObjectName(QStringLiteral("StaticText2"));
    StaticText2_->setGeometry(98, 297, 258, 15);
    QPalette palette = StaticText2_->palette();
    palette.setColor(QPalette::WindowText, QColor(102, 102, 102));
    StaticText2_->setPalette(palette);
    StaticText2_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StaticText2_->setWordWrap(true);
    StaticText2_->setAutoFillBackground(true);
    StaticText2_->setTextInteractionFlags(Qt::NoTextInteraction);
    StaticText2_->setFont(systemFont(10));
    StaticText2_Open();
}

void AboutWnd::createLogo() {
    Canvas2_ = new BackdropCanvas(this);
    Canvas2_->setObjectName(QStringLiteral("Canvas2"));
    Canvas2_->setAccessibleName(QStringLiteral("Ostrel logo"));
    // The picture comes first, before the canvas's own settings.
    Canvas2_->setBackdrop(Ostrel256());
    Canvas2_->setGeometry(96, 41, 258, 258);
}

// The countdown starts with the window: it fires once, 4000 ms after the window was built.
void AboutWnd::startCountdown() {
    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(timerPeriodMs_);
    Timer1_->setSingleShot(true);
    // A coarse timer may fire up to 5% early; the About window is to stay its full 4000 ms.
    Timer1_->setTimerType(Qt::PreciseTimer);
    connect(Timer1_, &QTimer::timeout, this,
            [this] { HandlerGuard::run([this] { Timer1_Action(); }); });
    Timer1_->start();
}

void AboutWnd::StaticText2_Open() {
    StaticText2_->setFont(systemFont(9, false));
}

// Reached through the accessor, not `this`: the window that gives way is the one About window.
void AboutWnd::giveWayToMainWindow() {
    AboutWnd::instance()->hide();
    showInFront(ControlWnd::instance());
}

void AboutWnd::Timer1_Action() {
    giveWayToMainWindow();
}

bool AboutWnd::Event_MouseDown() {
    giveWayToMainWindow();
    return false;
}

bool AboutWnd::Event_KeyDown() {
    giveWayToMainWindow();
    return false;
}

void AboutWnd::mousePressEvent(QMouseEvent* event) {
    if (!HandlerGuard::run([this] { return Event_MouseDown(); }))
        event->ignore();
}

void AboutWnd::keyPressEvent(QKeyEvent* event) {
    if (!HandlerGuard::run([this] { return Event_KeyDown(); }))
        event->ignore();
}

void AboutWnd::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Closed by the window system before the main window exists, the About window would leave
    // the program running with no window at all: open the main window instead.
    if (!ControlWnd::existing())
        HandlerGuard::run([this] { giveWayToMainWindow(); });
}

} // namespace ostrel
