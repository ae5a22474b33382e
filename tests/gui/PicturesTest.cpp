// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackdropCanvas.h"
#include "ContentArea.h"
#include "ControlWnd.h"
#include "GuiTest.h"
#include "GuiTestRegistry.h"
#include "PictureLibrary.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

using ostrel::BackdropCanvas;
using ostrel::PictureLibrary;

// Pictures loaded by file name from the resource folders, and canvases drawing them.
class PicturesTest : public ostrel::test::GuiTest {
    Q_OBJECT

private slots:
    void resourceFoldersAreTheProgramFolderThenShareOstrel();
    void firstFolderHoldingThePictureWins();
    void failedLoadIsTriedAgainOnTheNextRequest();
    void loadedPictureIsKeptAndNotReadAgain();
    void unreadableFileIsNoPicture();
    void namedAccessorsLoadTheTwoPictures();
    void canvasDrawsThePictureAtItsOwnSizeFromTheTopLeft_data();
    void canvasDrawsThePictureAtItsOwnSizeFromTheTopLeft();
    void mainWindowWithoutTheTitlePictureWorks();
    void scaledScreensGetThePictureOfTwiceTheSize();
    void scaledScreensFallBackOnThePictureItself();
    void titleShowsSharpAtTheScreensScale();
};

namespace {

const QString kName = QStringLiteral("Ostreltitle.png");

// Four coloured quarters, so that any shift or scaling shows.
QImage quarters(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int halfWidth = size.width() / 2, halfHeight = size.height() / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, Qt::red);
    painter.fillRect(halfWidth, 0, size.width() - halfWidth, halfHeight, Qt::green);
    painter.fillRect(0, halfHeight, halfWidth, size.height() - halfHeight, Qt::blue);
    painter.fillRect(halfWidth, halfHeight, size.width() - halfWidth, size.height() - halfHeight,
                     Qt::yellow);
    return image;
}

bool save(const QImage& image, const QTemporaryDir& folder, const QString& name = kName) {
    return image.save(folder.filePath(name), "PNG");
}

// The scale this run was started with (QT_SCALE_FACTOR); the test registers a run at 1 and one
// at 2.
qreal expectedScale() {
    bool ok = false;
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

} // namespace

void PicturesTest::resourceFoldersAreTheProgramFolderThenShareOstrel() {
    const QDir program(QCoreApplication::applicationDirPath());

    QCOMPARE(PictureLibrary::resourceFolders(),
             (QStringList{program.path(),
                          QDir::cleanPath(program.absoluteFilePath("../share/ostrel"))}));
}

void PicturesTest::firstFolderHoldingThePictureWins() {
    QTemporaryDir first;
    QTemporaryDir second;
    PictureLibrary library({first.path(), second.path()});
    QVERIFY(save(quarters(QSize(8, 8)), second));
    QCOMPARE(library.picture(kName).size(), QSize(8, 8));

    PictureLibrary other({first.path(), second.path()});
    QVERIFY(save(quarters(QSize(4, 4)), first));
    QCOMPARE(other.picture(kName).size(), QSize(4, 4));
}

void PicturesTest::failedLoadIsTriedAgainOnTheNextRequest() {
    QTemporaryDir first;
    PictureLibrary library({first.path()});
    QVERIFY(library.picture(kName).isNull());

    QVERIFY(save(quarters(QSize(6, 6)), first));

    QCOMPARE(library.picture(kName).size(), QSize(6, 6));
}

void PicturesTest::loadedPictureIsKeptAndNotReadAgain() {
    QTemporaryDir first;
    PictureLibrary library({first.path()});
    QVERIFY(save(quarters(QSize(6, 6)), first));
    const QPixmap loaded = library.picture(kName);

    QVERIFY(QFile::remove(first.filePath(kName)));
    QVERIFY(save(quarters(QSize(9, 9)), first));

    QCOMPARE(library.picture(kName).cacheKey(), loaded.cacheKey());
    QCOMPARE(library.picture(kName).size(), QSize(6, 6));
}

void PicturesTest::unreadableFileIsNoPicture() {
    QTemporaryDir first;
    QFile file(first.filePath(kName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    PictureLibrary library({first.path()});

    QVERIFY(library.picture(kName).isNull());
}

void PicturesTest::namedAccessorsLoadTheTwoPictures() {
    const QPixmap logo = ostrel::Ostrel256();
    const QPixmap title = ostrel::Ostreltitle();

    QVERIFY(!logo.isNull());
    QVERIFY(!title.isNull());
    QVERIFY(logo.cacheKey() != title.cacheKey());
    QCOMPARE(ostrel::Ostrel256().cacheKey(), logo.cacheKey());
    QCOMPARE(ostrel::Ostreltitle().cacheKey(), title.cacheKey());
}

void PicturesTest::canvasDrawsThePictureAtItsOwnSizeFromTheTopLeft_data() {
    QTest::addColumn<QSize>("pictureSize");
    QTest::newRow("as large as the canvas") << QSize(250, 70);
    QTest::newRow("larger: clipped") << QSize(300, 100);
    QTest::newRow("smaller: the rest shows through") << QSize(40, 20);
    QTest::newRow("no picture") << QSize();
}

void PicturesTest::canvasDrawsThePictureAtItsOwnSizeFromTheTopLeft() {
    QFETCH(QSize, pictureSize);
    QWidget parent;
    parent.setFixedSize(300, 100);
    QPalette white = parent.palette();
    white.setColor(QPalette::Window, Qt::white);
    parent.setPalette(white);
    parent.setAutoFillBackground(true);
    auto* canvas = new BackdropCanvas(&parent);
    canvas->setGeometry(10, 10, 250, 70);
    const QImage picture = pictureSize.isValid() ? quarters(pictureSize) : QImage();
    canvas->setBackdrop(QPixmap::fromImage(picture));

    const QImage drawn =
        parent.grab(canvas->geometry()).toImage().convertToFormat(QImage::Format_RGB32);

    QImage expected(250, 70, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.drawImage(0, 0, picture);
    painter.end();
    QCOMPARE(drawn, expected);
}

void PicturesTest::mainWindowWithoutTheTitlePictureWorks() {
    QTemporaryDir emptyFolder;
    PictureLibrary::shared() = PictureLibrary({emptyFolder.path()});

    ostrel::ControlWnd* window = ostrel::ControlWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QVERIFY(window->Canvas1()->backdrop().isNull());
    // Above the credit line the empty canvas shows the white window behind it.
    const QImage canvas = window->contentArea()
                              ->grab(QRect(225, 5, 250, 60))
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    QImage white(canvas.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QCOMPARE(canvas, white);
    window->pFld()->setText(QStringLiteral("5"));
    desktop().answerFileDialog(QStringLiteral(OSTREL_EXAMPLES_DIR "/worked-example.txt"));
    QTest::mouseClick(window->calcBtn(), Qt::LeftButton);
    QVERIFY(window->ResultsFld()->toPlainText().contains(QStringLiteral("403.43")));
}

void PicturesTest::scaledScreensGetThePictureOfTwiceTheSize() {
    QCOMPARE(qGuiApp->devicePixelRatio(), expectedScale());
    QTemporaryDir folder;
    QVERIFY(save(quarters(QSize(8, 8)), folder));
    QVERIFY(save(quarters(QSize(16, 16)), folder, QStringLiteral("Ostreltitle@2x.png")));
    PictureLibrary library({folder.path()});

    const QPixmap picture = library.picture(kName);

    const qreal scale = expectedScale() > 1.0 ? 2.0 : 1.0;
    QCOMPARE(picture.devicePixelRatio(), scale);
    QCOMPARE(picture.size(), QSize(8, 8) * scale);
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(8, 8));
}

void PicturesTest::scaledScreensFallBackOnThePictureItself() {
    QTemporaryDir folder;
    QVERIFY(save(quarters(QSize(8, 8)), folder));
    PictureLibrary library({folder.path()});

    const QPixmap picture = library.picture(kName);

    QCOMPARE(picture.devicePixelRatio(), 1.0);
    QCOMPARE(picture.size(), QSize(8, 8));
}

// The title canvas, grabbed at the screen's pixels, is the picture made for that scale on white,
// pixel for pixel: on a screen scaled by 2 nothing is enlarged from the small picture.
void PicturesTest::titleShowsSharpAtTheScreensScale() {
    PictureLibrary::shared() = PictureLibrary({QStringLiteral(OSTREL_PICTURES_DIR)});
    ostrel::ControlWnd* window = ostrel::ControlWnd::instance();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const qreal scale = expectedScale() > 1.0 ? 2.0 : 1.0;
    const QString file = scale > 1.0 ? QStringLiteral("Ostreltitle@2x.png") : kName;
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

OSTREL_GUI_TEST(PicturesTest);
#include "PicturesTest.moc"
