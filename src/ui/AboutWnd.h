// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/SingleWindow.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace ostrel {

class BackdropCanvas;

// The About window: the logo and the copyright notice. It is the program's first window and
// gives way to the main window when its one-shot timer fires, 4000 ms after it was built, or at
// once on a mouse press or a key. It is hidden, never closed by the program, and File, About
// shows it again.
class AboutWnd : public QWidget, public SingleWindow<AboutWnd> {
    Q_OBJECT

public:
    static constexpr int kTimerPeriodMs = 4000;
    // The period of the timer of every About window built from now on; tests shorten it
    // instead of waiting out the real one.
    static void setTimerPeriod(int milliseconds) { timerPeriodMs_ = milliseconds; }

    BackdropCanvas* Canvas2() const { return Canvas2_; }
    QLabel* StaticText2() const { return StaticText2_; }
    QTimer* Timer1() const { return Timer1_; }

    void Timer1_Action();
    // The window's own mouse-down and key-down handlers; false leaves the event unclaimed.
    bool Event_MouseDown();
    bool Event_KeyDown();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class SingleWindow<AboutWnd>;
    AboutWnd();

    void applyWindowSettings();
    void CreateControls();
    void createNotice();
    void createLogo();
    void startCountdown();
    void StaticText2_Open();
    void giveWayToMainWindow();

    QLabel* StaticText2_ = nullptr;
    BackdropCanvas* Canvas2_ = nullptr;
    QTimer* Timer1_ = nullptr;
    static inline int timerPeriodMs_ = kTimerPeriodMs;
};

} // namespace ostrel
