// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTest.h"
#include "GuiTestRegistry.h"
#include "PictureFiles.h"
#include "ui/BackdropCanvas.h"
#include "ui/ContentArea.h"
#include "ui/ControlWnd.h"
#include "ui/PictureLibrary.h"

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
};

using ostrel::test::kTitlePicture;
using ostrel::test::quarters;
using ostrel::test::savePicture;

void PicturesTest::resourceFoldersAreTheProgramFolderThenShareOstrel() {
    const QDir program(QCoreApplication::applicationDirPath());

    // The program's own folder comes first. The second folder is ../share/ostrel resolved against
    // it, so a program in <prefix>/bin also looks in <prefix>/share/ostrel.
    QCOMPARE(PictureLibrary::resourceFolders(),
             (QStringList{program.path(),
                          QDir::cleanPath(program.absoluteFilePath("../share/ostrel"))}));
}

void PicturesTest::firstFolderHoldingThePictureWins() {
    QTemporaryDir first;
    QTemporaryDir second;
    PictureLibrary library({first.path(), second.path()});
    // With the picture only in the second folder, the second folder supplies the 8×8 picture.
    QVERIFY(savePicture(quarters(QSize(8, 8)), second));
    QCOMPARE(library.picture(kTitlePicture).size(), QSize(8, 8));

    // A fresh library is needed here because the first one keeps the picture it has already
    // loaded. Once the first folder holds a 4×4 picture, that one wins.
    PictureLibrary other({first.path(), second.path()});
    QVERIFY(savePicture(quarters(QSize(4, 4)), first));
    QCOMPARE(other.picture(kTitlePicture).size(), QSize(4, 4));
}

void PicturesTest::failedLoadIsTriedAgainOnTheNextRequest() {
    QTemporaryDir first;
    PictureLibrary library({first.path()});
    // A failed lookup is not remembered: the picture saved afterwards is found on the next
    // request.
    QVERIFY(library.picture(kTitlePicture).isNull());

    QVERIFY(savePicture(quarters(QSize(6, 6)), first));

    QCOMPARE(library.picture(kTitlePicture).size(), QSize(6, 6));
}

void PicturesTest::loadedPictureIsKeptAndNotReadAgain() {
    QTemporaryDir first;
    PictureLibrary library({first.path()});
    QVERIFY(savePicture(quarters(QSize(6, 6)), first));
    const QPixmap loaded = library.picture(kTitlePicture);

    QVERIFY(QFile::remove(first.filePath(kTitlePicture)));
    QVERIFY(savePicture(quarters(QSize(9, 9)), first));

    // The same cacheKey and the old 6×6 size show that the library returned its kept picture and
    // never read the 9×9 replacement.
    QCOMPARE(library.picture(kTitlePicture).cacheKey(), loaded.cacheKey());
    QCOMPARE(library.picture(kTitlePicture).size(), QSize(6, 6));
}

void PicturesTest::unreadableFileIsNoPicture() {
    QTemporaryDir first;
    QFile file(first.filePath(kTitlePicture));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    PictureLibrary library({first.path()});

    // A file that exists but cannot be decoded gives a null picture, just as a missing file does.
    QVERIFY(library.picture(kTitlePicture).isNull());
}

void PicturesTest::namedAccessorsLoadTheTwoPictures() {
    const QPixmap logo = ostrel::Ostrel256();
    const QPixmap title = ostrel::Ostreltitle();

    QVERIFY(!logo.isNull());
    QVERIFY(!title.isNull());
    QVERIFY(logo.cacheKey() != title.cacheKey());
    // Repeated calls to each accessor return the same kept picture, and the two accessors return
    // different pictures.
    QCOMPARE(ostrel::Ostrel256().cacheKey(), logo.cacheKey());
    QCOMPARE(ostrel::Ostreltitle().cacheKey(), title.cacheKey());
}

void PicturesTest::canvasDrawsThePictureAtItsOwnSizeFromTheTopLeft_data() {
    QTest::addColumn<QSize>("pictureSize");
    // The canvas is 250×70 inside a 300×100 white parent. A larger picture is clipped at the
    // canvas edge, a smaller one leaves white around it, and with no picture the whole area stays
    // white.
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
    // An invalid size gives a null image, so the canvas receives a null backdrop.
    const QImage picture = pictureSize.isValid() ? quarters(pictureSize) : QImage();
    canvas->setBackdrop(QPixmap::fromImage(picture));

    // The area is grabbed from the parent so that the parent's white fill shows wherever the
    // canvas draws nothing. Both images use RGB32 so they compare pixel for pixel.
    const QImage drawn =
        parent.grab(canvas->geometry()).toImage().convertToFormat(QImage::Format_RGB32);

    QImage expected(250, 70, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    // The picture is drawn unscaled at the top-left, and the 250×70 image clips anything larger.
    painter.drawImage(0, 0, picture);
    painter.end();
    QCOMPARE(drawn, expected);
}

void PicturesTest::mainWindowWithoutTheTitlePictureWorks() {
    QTemporaryDir emptyFolder;
    // The shared library is replaced before the window is built, so the title picture cannot be
    // found in the empty folder.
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
    // A whole calculation still runs without the picture: the file dialog is answered in advance,
    // and the results must contain "403.43".
    window->pFld()->setText(QStringLiteral("5"));
    desktop().answerFileDialog(QStringLiteral(OSTREL_EXAMPLES_DIR "/worked-example.txt"));
    QTest::mouseClick(window->calcBtn(), Qt::LeftButton);
    QVERIFY(window->ResultsFld()->toPlainText().contains(QStringLiteral("403.43")));
}

OSTREL_GUI_TEST(PicturesTest);
#include "PicturesTest.moc"
