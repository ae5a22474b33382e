// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTest.h"
#include "GuiTestRegistry.h"
#include "PictureFiles.h"
#include "ui/ContentArea.h"
#include "ui/ControlWnd.h"
#include "ui/PictureLibrary.h"

#include <QPainter>
#include <QTemporaryDir>

using ostrel::PictureLibrary;
using ostrel::test::kTitlePicture;
using ostrel::test::quarters;
using ostrel::test::savePicture;

// The pictures on the screen's scale. ctest runs this class twice, at the scale of 1 and on a
// screen scaled by 2 (QT_SCALE_FACTOR), where the pictures of twice the size are drawn.
class ScaledPicturesTest : public ostrel::test::GuiTest {
    Q_OBJECT

private slots:
    void scaledScreensGetThePictureOfTwiceTheSize();
    void scaledScreensFallBackOnThePictureItself();
    void titleShowsSharpAtTheScreensScale();
};

namespace {

// The scale this run was started with.
qreal expectedScale() {
    bool ok = false;
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

} // namespace

void ScaledPicturesTest::scaledScreensGetThePictureOfTwiceTheSize() {
    QCOMPARE(qGuiApp->devicePixelRatio(), expectedScale());
    QTemporaryDir folder;
    QVERIFY(savePicture(quarters(QSize(8, 8)), folder));
    QVERIFY(savePicture(quarters(QSize(16, 16)), folder, QStringLiteral("Ostreltitle@2x.png")));
    PictureLibrary library({folder.path()});

    const QPixmap picture = library.picture(kTitlePicture);

    const qreal scale = expectedScale() > 1.0 ? 2.0 : 1.0;
    QCOMPARE(picture.devicePixelRatio(), scale);
    QCOMPARE(picture.size(), QSize(8, 8) * scale);
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(8, 8));
}

void ScaledPicturesTest::scaledScreensFallBackOnThePictureItself() {
    QTemporaryDir folder;
    QVERIFY(savePicture(quarters(QSize(8, 8)), folder));
    PictureLibrary library({folder.path()});

    const QPixmap picture = library.picture(kTitlePicture);

    QCOMPARE(picture.devicePixelRatio(), 1.0);
    QCOMPARE(picture.size(), QSize(8, 8));
}

// The title canvas, grabbed at the screen's pixels, is the picture made for that scale on white,
// pixel for pixel: on a screen scaled by 2 nothing is enlarged from the small picture.
void ScaledPicturesTest::titleShowsSharpAtTheScreensScale() {
    PictureLibrary::shared() = PictureLibrary({QStringLiteral(OSTREL_PICTURES_DIR)});
    ostrel::ControlWnd* window = ostrel::ControlWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const qreal scale = expectedScale() > 1.0 ? 2.0 : 1.0;
    const QString file = scale > 1.0 ? QStringLiteral("Ostreltitle@2x.png") : kTitlePicture;
    QImage picture(QStringLiteral(OSTREL_PICTURES_DIR "/") + file);
    QCOMPARE(picture.size(), QSize(250, 70) * scale);
    picture.setDevicePixelRatio(scale);

    // Above the credit line, which the canvas overlaps in its last rows.
    const QImage drawn = window->contentArea()
                             ->grab(QRect(225, 5, 250, 60))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);

    QImage expected(QSize(250, 60) * scale, QImage::Format_RGB32);
    expected.setDevicePixelRatio(scale);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.drawImage(0, 0, picture);
    painter.end();
    QCOMPARE(drawn.size(), expected.size());
    QCOMPARE(drawn, expected);
}

OSTREL_GUI_TEST(ScaledPicturesTest);
#include "ScaledPicturesTest.moc"
