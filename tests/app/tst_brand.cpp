/*
 * Checks how brand properties turn into a drawing's address and a logo's place. Each row writes
 * its properties into its own quiz, and BrandLayout reads them through that quiz's loader.
 */
#include "TestQuiz.h"

#include "util/PropertyFileLoader.h"
#include "views/BrandLayout.h"

#include <QTest>

class TestBrand : public QObject
{
    Q_OBJECT
private slots:
    void graphicsByName_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("source");
        QTest::newRow("empty: the bitmap") << QByteArray("") << QString();
        QTest::newRow("plain name") << QByteArray("HintergrundArvel") << "qrc:/Quiz/qml/graphics/HintergrundArvel.qml";
        // The package prefix is dropped, so this form and the plain name lead to the same folder.
        QTest::newRow("qualified by its package") << QByteArray("graphics.SundraLogo") << "qrc:/Quiz/qml/graphics/SundraLogo.qml";
        // A value with a path in it gives an empty address, so a property cannot reach QML outside
        // the graphics folder.
        QTest::newRow("no such graphic") << QByteArray("../views/GameView") << QString();
    }
    void graphicsByName()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, source);
        TestQuiz quiz;
        quiz.writeProperties("backgroundImage=" + value + "\n");
        QCOMPARE(BrandLayout(quiz.loader()).graphicSource("backgroundImage").toString(), source);
    }

    void vectorLogoPlace_data()
    {
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<QRectF>("place");
        // Background 960 high on a 540 wide screen: the logo is 150 × 60, its top at 10 plus logoPosY.
        QTest::newRow("right with offset") << QByteArray("logoAlign=right\nlogoAlignOffset=-20\nlogoPosY=5.7\n") << QRectF(370, 15, 150, 60);
        QTest::newRow("center with offset") << QByteArray("logoAlign=center\nlogoAlignOffset=64\n") << QRectF(130, 10, 150, 60);
        // (540 - 150) / 2 = 195; "left" is not a known alignment.
        QTest::newRow("anything else: centred") << QByteArray("logoAlign=left\n") << QRectF(195, 10, 150, 60);
    }
    void vectorLogoPlace()
    {
        QFETCH(QByteArray, properties);
        QFETCH(QRectF, place);
        TestQuiz quiz;
        quiz.writeProperties(properties);
        QCOMPARE(BrandLayout(quiz.loader()).vectorLogoRect(540, 960), place);
    }
};

QTEST_GUILESS_MAIN(TestBrand)
#include "tst_brand.moc"
