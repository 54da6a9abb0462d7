#include "TestQuiz.h"

#include "review/KitSheet.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Pixels that differ from the sheet's background (its top left corner).
int drawnPixels(const QImage &image)
{
    const QRgb background = image.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixel(x, y) != background;
    return drawn;
}
} // namespace

class TestKit : public QObject
{
    Q_OBJECT
private slots:
    void everyPieceIsDrawnInBothLayouts()
    {
        QTemporaryDir out, storage;
        QProcess quiz;
        quiz.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quiz.start(QStringLiteral(QUIZ_EXECUTABLE), {"--render-kit", out.path(), "--storage-dir", storage.path()});
        QVERIFY(quiz.waitForFinished(120000));
        QCOMPARE(quiz.exitCode(), 0);

        const QStringList names = KitSheet::fileNames();
        QVERIFY(names.contains("ConfirmMsg-tablet"));
        QVERIFY(names.contains("BigButtonSkin-down-phone"));
        for (const QString &name : names) {
            const QImage image(QDir(out.path()).filePath(name + ".png"));
            QVERIFY2(!image.isNull(), qPrintable(name + " was not written"));
            // Blank sheets, and pieces that draw only a speck, fail.
            QVERIFY2(drawnPixels(image) > 200, qPrintable(name + " is blank"));
        }
    }

    // Every skin and graphic of the app has a page in the kit.
    void theKitCoversEverySkinAndGraphic()
    {
        const QStringList names = KitSheet::fileNames();
        for (const QString room : {"skins", "graphics"}) {
            const QStringList files = QDir(QStringLiteral(QUIZ_QML_DIR "/") + room).entryList({"*.qml"}, QDir::Files);
            QVERIFY(!files.isEmpty());
            for (QString file : files) {
                const QString piece = file.chopped(4);
                // Draw nothing of their own: seen in every dialog (the frame and its close control).
                if (piece == "MyPopupSkin" || piece == "IconButton")
                    continue;
                const bool covered = std::any_of(names.begin(), names.end(), [&](const QString &n) { return n.startsWith(piece + "-"); });
                QVERIFY2(covered, qPrintable(piece + " is missing from the kit"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestKit)
#include "tst_kit.moc"
