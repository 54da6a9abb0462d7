// Contrast of the sample quiz's own colours as the screens draw them: every text of the property pairs
// reaches the ratio its size needs against its background.
#include "TestQuiz.h"

#include "util/ColourContrast.h"
#include "util/PropertyColors.h"
#include "util/PropertyFileLoader.h"

#include <QTest>

class TestContrast : public QObject
{
    Q_OBJECT
private slots:
    // The ratio itself, at the guidelines' own reference points.
    void ratioOfKnownColours_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor("#000000") << QColor("#ffffff") << 21.0;
        QTest::newRow("white on black, the same") << QColor("#ffffff") << QColor("#000000") << 21.0;
        QTest::newRow("one colour") << QColor("#3070d6") << QColor("#3070d6") << 1.0;
        QTest::newRow("grey 767676 on white") << QColor("#767676") << QColor("#ffffff") << 4.54;
        QTest::newRow("grey 777777 on white, just short") << QColor("#777777") << QColor("#ffffff") << 4.48;
        QTest::newRow("white on the pure red") << QColor("#ffffff") << QColor("#ff0000") << 4.0;
    }
    void ratioOfKnownColours()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(ColourContrast::ratio(text, background) - ratio) < 0.005,
                 qPrintable(QString::number(ColourContrast::ratio(text, background))));
    }

    void thresholds()
    {
        QCOMPARE(ColourContrast::requiredRatio(false), 4.5);
        QCOMPARE(ColourContrast::requiredRatio(true), 3.0);
    }

    // The table over the sample quiz: each pair the screens draw, read from the sample's property file.
    void sampleQuizColoursAreReadable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QColor>("fixedText");
        QTest::addColumn<bool>("largeText");
        for (const ColourContrast::Pair &pair : ColourContrast::propertyPairs()) {
            const QString textName = pair.textKey.isEmpty() ? pair.fixedText.name() : pair.textKey;
            QTest::newRow(qPrintable(textName + QStringLiteral(" on ") + pair.backgroundKey))
                << pair.textKey << pair.backgroundKey << pair.fixedText << pair.largeText;
        }
    }
    void sampleQuizColoursAreReadable()
    {
        QFETCH(QString, text);
        QFETCH(QString, background);
        QFETCH(QColor, fixedText);
        QFETCH(bool, largeText);
        TestQuiz quiz;
        quiz.installSampleQuiz();
        PropertyColors colours(quiz.loader());
        // Every key of the table is one the sample sets: a missing key would read as the fallback.
        QVERIFY2(!quiz.loader().getValue(background).isEmpty(), qPrintable(background));
        QVERIFY(text.isEmpty() || !quiz.loader().getValue(text).isEmpty());
        const QColor textColour = text.isEmpty() ? fixedText : colours.color(text);
        const double ratio = ColourContrast::ratio(textColour, colours.color(background));
        QVERIFY2(ratio >= (largeText ? 3.0 : 4.5), qPrintable(QStringLiteral("%1 on %2: %3")
                                                                 .arg(textColour.name(), colours.color(background).name())
                                                                 .arg(ratio, 0, 'f', 2)));
    }

    // The table covers what the screens draw: the pressed answer, the answers' gradient, the switches'
    // accent colour and the big buttons are all in it.
    void tableListsTheDrawnBackgrounds_data()
    {
        QTest::addColumn<QString>("background");
        for (const char *key : {"newGameButtonFillColor", "newGameButtonFillColor2", "jokerButtonFillColor", "jokerButtonFillColor2",
                                "highscoreEntryBackgroundColor", "bigButtonFillColor", "bigButtonFillColor2", "highscoreButtonFillColor",
                                "highscoreButtonFillColor2", "questionFillColor", "color", "gradient1AnswerButton", "gradient5AnswerButton",
                                "gradientDownAnswerButton"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void tableListsTheDrawnBackgrounds()
    {
        QFETCH(QString, background);
        const QList<ColourContrast::Pair> pairs = ColourContrast::propertyPairs();
        QVERIFY(std::any_of(pairs.begin(), pairs.end(), [&](const ColourContrast::Pair &pair) { return pair.backgroundKey == background; }));
    }
};

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
