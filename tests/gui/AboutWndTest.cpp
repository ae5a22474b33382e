// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AboutWnd.h"

#include "GuiTest.h"
#include "GuiTestRegistry.h"
#include "OstrelVersion.h"
#include "ui/BackdropCanvas.h"
#include "ui/ControlWnd.h"
#include "ui/PictureLibrary.h"
#include "ui/helpWnd.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>

using ostrel::AboutWnd;
using ostrel::ControlWnd;

// The About window: its look, its one-shot timer, and giving way to the main window.
class AboutWndTest : public ostrel::test::GuiTest {
    Q_OBJECT

private slots:
    void windowIsAWhiteFrameWithoutTitleBarButtons();
    void logoAndNoticeStandInCreationOrder();
    void noticeIsGreySystemTextAtNinePixels();
    void timerIsOneShotAtFourThousandMilliseconds();
    void timerGivesWayToTheMainWindow();
    void pressOrKeyGivesWayAtOnce_data();
    void pressOrKeyGivesWayAtOnce();
    void timerStillFiresOnceAfterEarlyDismissal();
    void shownAgainAfterTheTimerItStaysUntilAPress();
    void closedBeforeTheMainWindowExistsItOpensTheMainWindow();
    void closedLaterItOnlyHides();
    void withoutTheLogoOnlyTheNoticeShowsOnWhite();

private:
    static void fireTimer(AboutWnd* about);
};

// Emits the timer's timeout signal through the meta-object system, so a test sees what the end of
// the countdown does without waiting out its 4000 ms. A failing QVERIFY here only returns from
// this helper; the failure is still recorded against the calling test.
void AboutWndTest::fireTimer(AboutWnd* about) {
    // What the event loop does when the countdown ends.
    QVERIFY(QMetaObject::invokeMethod(about->Timer1(), "timeout"));
}

void AboutWndTest::windowIsAWhiteFrameWithoutTitleBarButtons() {
    AboutWnd* about = AboutWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(about));

    QCOMPARE(about->size(), QSize(450, 350));
    // Equal minimum and maximum sizes leave the user no way to resize the 450 by 350 frame.
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QCOMPARE(about->windowTitle(), QString());
    const Qt::WindowFlags flags = about->windowFlags();
    // Masking with WindowType_Mask keeps only the window kind, so the hint bits are left for the
    // loop below to check one at a time.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    for (Qt::WindowType button :
         {Qt::WindowTitleHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowFullscreenButtonHint, Qt::WindowSystemMenuHint})
        QVERIFY(!flags.testFlag(button));
    QVERIFY(!about->isModal());
    QVERIFY(about->findChildren<QMenuBar*>().isEmpty());
    // The points (5, 5) and (445, 345) lie inside the frame but outside the logo's rectangle from
    // (96, 41) to (354, 299), so they show the window's own background.
    const QImage picture = about->grab().toImage();
    QCOMPARE(picture.pixelColor(5, 5), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(445, 345), QColor(Qt::white));
}

void AboutWndTest::logoAndNoticeStandInCreationOrder() {
    AboutWnd* about = AboutWnd::instance();
    const QList<QWidget*> controls =
        about->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);

    // Only direct children are listed, in creation order: the notice is made before the logo
    // canvas, and no third widget may hang on the window.
    QCOMPARE(controls, (QList<QWidget*>{about->StaticText2(), about->Canvas2()}));
    QCOMPARE(about->Canvas2()->geometry(), QRect(96, 41, 258, 258));
    QCOMPARE(about->StaticText2()->geometry(), QRect(98, 297, 258, 15));
    QCOMPARE(about->Canvas2()->focusPolicy(), Qt::NoFocus);
    QVERIFY(!about->Canvas2()->backdrop().isNull());
    // Equal cache keys mean the canvas holds the very pixmap that Ostrel256 returns, not a
    // separately loaded copy that merely looks the same.
    QCOMPARE(about->Canvas2()->backdrop().cacheKey(), ostrel::Ostrel256().cacheKey());
}

void AboutWndTest::noticeIsGreySystemTextAtNinePixels() {
    const QLabel* notice = AboutWnd::instance()->StaticText2();

    QCOMPARE(notice->text(), QString::fromUtf8(ostrel::kCopyrightNotice));
    QCOMPARE(notice->palette().color(QPalette::WindowText), QColor(102, 102, 102));
    QCOMPARE(notice->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(notice->wordWrap());
    QVERIFY(notice->autoFillBackground());
    QCOMPARE(notice->textInteractionFlags(), Qt::NoTextInteraction);
    QCOMPARE(notice->font().family(),
             QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    QCOMPARE(notice->font().pixelSize(), 9);
    QVERIFY(!notice->font().bold());
    // One whole line inside the label's 258 by 15 pixels.
    const QFontMetrics metrics(notice->font());
    // Logs the measured size so that, if one of the two checks below fails, the output shows by
    // how much the text overflows with this machine's fonts.
    qInfo("notice: %d px wide, %d px high", metrics.horizontalAdvance(notice->text()),
          metrics.height());
    QVERIFY(metrics.horizontalAdvance(notice->text()) <= notice->width());
    QVERIFY(metrics.height() <= notice->height());
}

void AboutWndTest::timerIsOneShotAtFourThousandMilliseconds() {
    AboutWnd* about = AboutWnd::instance();

    QCOMPARE(about->Timer1()->interval(), 4000);
    QVERIFY(about->Timer1()->isSingleShot());
    QCOMPARE(about->Timer1()->timerType(), Qt::PreciseTimer);
    // The window has only just been built, so more than 3000 of its 4000 ms should remain. The
    // main window must not exist yet.
    QVERIFY(about->Timer1()->isActive());
    QVERIFY(about->Timer1()->remainingTime() > 3000);
    QVERIFY(about->isVisible());
    QVERIFY(!ControlWnd::existing());
}

void AboutWndTest::timerGivesWayToTheMainWindow() {
    AboutWnd* about = AboutWnd::instance();

    fireTimer(about);

    QVERIFY(!about->isVisible());
    // Giving way hides the About window but keeps it: existing() still returns the same object.
    QCOMPARE(AboutWnd::existing(), about);
    QVERIFY(ControlWnd::existing());
    QVERIFY(ControlWnd::existing()->isVisible());
    // Polled with QTRY_COMPARE because activation goes through the window system and may arrive
    // after the timeout handler has returned.
    QTRY_COMPARE(QApplication::activeWindow(), ControlWnd::existing());
}

void AboutWndTest::pressOrKeyGivesWayAtOnce_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("mouse press on the window") << "press window";
    QTest::newRow("mouse press on the logo") << "press logo";
    QTest::newRow("mouse press on the notice") << "press notice";
    QTest::newRow("key") << "key";
}

void AboutWndTest::pressOrKeyGivesWayAtOnce() {
    QFETCH(QString, input);
    AboutWnd* about = AboutWnd::instance();
    // The window must be active before the loop of events can send the key click to it.
    QVERIFY(activate(about));

    if (input == QStringLiteral("key"))
        QTest::keyClick(about, Qt::Key_Q);
    else if (input == QStringLiteral("press logo"))
        QTest::mousePress(about->Canvas2(), Qt::LeftButton);
    else if (input == QStringLiteral("press notice"))
        QTest::mousePress(about->StaticText2(), Qt::LeftButton);
    else
        QTest::mousePress(about, Qt::LeftButton, {}, QPoint(10, 10));

    QVERIFY(!about->isVisible());
    QVERIFY(ControlWnd::existing());
    QVERIFY(ControlWnd::existing()->isVisible());
    // The press stops nothing: the countdown goes on.
    QVERIFY(about->Timer1()->isActive());
}

void AboutWndTest::timerStillFiresOnceAfterEarlyDismissal() {
    // A short period, so the test does not wait out the real one.
    constexpr int kPeriodMs = 300;
    // Set before instance() builds the window, so that the timer starts with the short period; the
    // interval check below confirms it.
    AboutWnd::setTimerPeriod(kPeriodMs);
    QElapsedTimer sinceBuilt;
    sinceBuilt.start();
    AboutWnd* about = AboutWnd::instance();
    QCOMPARE(about->Timer1()->interval(), kPeriodMs);
    QSignalSpy fired(about->Timer1(), &QTimer::timeout);
    QVERIFY(activate(about));
    QTest::mousePress(about, Qt::LeftButton, {}, QPoint(10, 10));
    ControlWnd* main = ControlWnd::existing();
    QVERIFY(!about->isVisible());
    // Meanwhile the About window is shown again and an Information window opened in front.
    about->show();
    QVERIFY(activate(ostrel::helpWnd::instance()));

    // Allows 5 s beyond the period for the real timeout to arrive on a slow or loaded machine.
    QVERIFY(fired.wait(kPeriodMs + 5000));

    // The timeout may come no earlier than the period, minus 10 ms for the timer's rounding. A
    // timeout counted from the early press would come too soon.
    QVERIFY2(sinceBuilt.elapsed() >= kPeriodMs - 10,
             qPrintable(QString::number(sinceBuilt.elapsed())));
    QVERIFY(!about->isVisible());
    QCOMPARE(ControlWnd::existing(), main);
    // The timeout hides the About window again and brings the same main window in front of the
    // Information window; it does not create a second main window.
    QTRY_COMPARE(QApplication::activeWindow(), main);
    // A stopped one-shot timer has no second timeout to deliver.
    QVERIFY(!about->Timer1()->isActive());
    // Runs any queued events before counting, so that a stray second timeout would show up in the
    // spy.
    QCoreApplication::processEvents();
    QCOMPARE(fired.count(), 1);
}

void AboutWndTest::shownAgainAfterTheTimerItStaysUntilAPress() {
    AboutWnd* about = AboutWnd::instance();
    fireTimer(about);
    about->Timer1()->stop(); // as the one-shot timer is after it fired
    QVERIFY(activate(ControlWnd::existing()));

    // Triggers the main window's About item, which reports that it was handled and shows the About
    // window again.
    QVERIFY(ControlWnd::existing()->AboutItem_Action());

    QTRY_VERIFY(about->isVisible());
    // Only the timer hides the window without a press, and it is not counting down.
    QVERIFY(!about->Timer1()->isActive());
    QVERIFY(activate(about));
    QTest::mousePress(about, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!about->isVisible());
}

void AboutWndTest::closedBeforeTheMainWindowExistsItOpensTheMainWindow() {
    AboutWnd* about = AboutWnd::instance();

    // close() returning true means the window accepted the close rather than ignoring it.
    QVERIFY(about->close());

    // The close counts as a dismissal: the window is only hidden, and the main window opens just
    // as it would when the timer runs out.
    QCOMPARE(AboutWnd::existing(), about);
    QVERIFY(!about->isVisible());
    QVERIFY(ControlWnd::existing());
    QVERIFY(ControlWnd::existing()->isVisible());
}

void AboutWndTest::closedLaterItOnlyHides() {
    AboutWnd* about = AboutWnd::instance();
    fireTimer(about);
    ControlWnd* main = ControlWnd::existing();
    about->show();

    QVERIFY(about->close());

    QVERIFY(!about->isVisible());
    // Once the main window exists, a close only hides the About window and leaves the same main
    // window in place.
    QCOMPARE(ControlWnd::existing(), main);
}

void AboutWndTest::withoutTheLogoOnlyTheNoticeShowsOnWhite() {
    QTemporaryDir emptyFolder;
    // Points the shared picture library at an empty folder, so the logo cannot be found when
    // instance() builds the window next.
    ostrel::PictureLibrary::shared() = ostrel::PictureLibrary({emptyFolder.path()});

    AboutWnd* about = AboutWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(about));

    QVERIFY(about->Canvas2()->backdrop().isNull());
    // The canvas covers y 41 to 298 and the notice starts at y 297. Dropping the bottom 10 rows
    // keeps the notice's text out of the grabbed area.
    const QImage canvas = about->grab(about->Canvas2()->geometry().adjusted(0, 0, 0, -10))
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    QImage white(canvas.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QCOMPARE(canvas, white);
    QVERIFY(about->StaticText2()->isVisible());
    // With no logo, the timer must still lead to the main window.
    fireTimer(about);
    QVERIFY(ControlWnd::existing()->isVisible());
}

OSTREL_GUI_TEST(AboutWndTest);
#include "AboutWndTest.moc"
