// Reading the question catalogue: the plain form line by line, the encoded form, and hostile input.
#include "util/CatalogueCodec.h"
#include "util/CatalogueSecret.h"
#include "util/HighscoreHelper.h"
#include "util/QuestionCatalogueReader.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

using Reader = QuestionCatalogueReader;

namespace {
// The tests' own secret, passed explicitly, so that the results depend neither on the built-in one
// nor on the environment.
const QString SECRET = QStringLiteral("Testgeheimnis-21-Zch!");
const QString HEADER = QStringLiteral("id;frage;stufe;richtig;falsch1;falsch2;falsch3;hinweis;bild;frei\n");

QString catalogueOf(const QString &line)
{
    return HEADER + line;
}
} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void checksumIsMd5OfSecretThenText()
    {
        // md5("abc") with the secret "a" and the text "bc".
        QCOMPARE(HighscoreHelper::generateChecksum(QStringLiteral("bc"), QStringLiteral("a")),
                 QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    }

    void plainLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("isQuestion");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("correct");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("qImg");
        QTest::addColumn<double>("level");

        // Expected where hint or image are dropped: a null string compares equal to an empty one.
        const QString none;
        // Too few fields for a question, but the level is in the third field and is still entered
        // in the catalogue, hence the 2.0. A question takes 8 to 10 fields.
        QTest::newRow("7 fields") << "1;F;2;R;W1;W2;W3" << false << none << none << none << none << 2.0;
        QTest::newRow("8 fields") << "1;F;2;R;W1;W2;W3;EMPTY" << true << "F" << "R" << none << none << 2.0;
        QTest::newRow("10 fields") << "1;F;2;R;W1;W2;W3;Hinweis;bild.png;frei" << true << "F" << "R" << "Hinweis"
                                   << "assets/img/qimg/bild.png" << 2.0;
        QTest::newRow("11 fields") << "1;F;2;R;W1;W2;W3;H;B;X;Y" << false << none << none << none << none << 2.0;
        // Hints of up to three characters are dropped and four are kept, as the next row shows;
        // the image name "a.b" below meets the same limit.
        QTest::newRow("hint of 3") << "1;F;1;R;W1;W2;W3;abc" << true << "F" << "R" << none << none << 1.0;
        QTest::newRow("hint of 4") << "1;F;1;R;W1;W2;W3;abcd" << true << "F" << "R" << "abcd" << none << 1.0;
        QTest::newRow("image of 3") << "1;F;1;R;W1;W2;W3;EMPTY;a.b" << true << "F" << "R" << none << none << 1.0;
        QTest::newRow("link hint") << "1;F;1;R;W1;W2;W3;Mehr: <a href=\"https://de.wikipedia.org/wiki/Rhein\">Rhein</a>"
                                   << true << "F" << "R"
                                   << "Mehr: <a href=\"https://de.wikipedia.org/wiki/Rhein\">Rhein</a>" << none << 1.0;
        // The patterns end in # where HTML has a semicolon, since a semicolon would split the line
        // into further fields.
        QTest::newRow("patterns") << "1;&bdquo#Faust&ldquo# &ndash# von wem?;3;Goethe;Schiller;Lessing;Kleist;EMPTY"
                                  << true << "\u201EFaust\u201C - von wem?" << "Goethe" << none << none << 3.0;
        // "@-@" stands for a semicolon inside a field and is replaced after the split, so it adds
        // no field.
        QTest::newRow("semicolon") << "1;A@-@B oder C?;1;x@-@y;W1;W2;W3;H@-@int" << true << "A;B oder C?" << "x;y"
                                   << "H;int" << none << 1.0;
        QTest::newRow("spaced level") << "1;F; 2 ;R;W1;W2;W3;EMPTY" << true << "F" << "R" << none << none << 2.0;
        // An empty level is 0, not an error, and the question is kept. Levels are read as
        // floating-point numbers, so 3.0, 1e0 and -1 count too.
        QTest::newRow("empty level") << "1;F;;R;W1;W2;W3;EMPTY" << true << "F" << "R" << none << none << 0.0;
        QTest::newRow("level 3.0") << "1;F;3.0;R;W1;W2;W3;EMPTY" << true << "F" << "R" << none << none << 3.0;
        QTest::newRow("level 1e0") << "1;F;1e0;R;W1;W2;W3;EMPTY" << true << "F" << "R" << none << none << 1.0;
        QTest::newRow("level -1") << "1;F;-1;R;W1;W2;W3;EMPTY" << true << "F" << "R" << none << none << -1.0;
        // Lines are split at LF alone. With the CR attached the field is no longer the word EMPTY,
        // so it is taken as a hint of six characters.
        QTest::newRow("CR stays in last field") << "1;F;4;R;W1;W2;W3;EMPTY\r" << true << "F" << "R" << "EMPTY\r"
                                                << none << 4.0;
    }

    void plainLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, isQuestion);
        QFETCH(double, level);
        const Reader::Result result = Reader::parsePlain(catalogueOf(line));
        // Holds for refused lines as well: the level is entered before the number of fields
        // decides about the question.
        QVERIFY(result.catalogue->hasLevel(level));
        const QList<Question *> questions = result.catalogue->questionsAt(level);
        QCOMPARE(questions.size(), isQuestion ? 1 : 0);
        QCOMPARE(result.skipped.size(), isQuestion ? 0 : 1);
        if (!isQuestion) {
            // Lines are counted from 1, with the header as the first.
            QCOMPARE(result.skipped.first().line, 2);
            return;
        }
        const Question *question = questions.first();
        QTEST(question->question(), "question");
        QTEST(question->answerA()->answer(), "correct");
        // The parser puts the correct answer first, so answerA is the right one and the other
        // three are wrong.
        QVERIFY(question->answerA()->correct());
        QVERIFY(!question->answerB()->correct() && !question->answerC()->correct() && !question->answerD()->correct());
        QTEST(question->hint(), "hint");
        QTEST(question->qImg(), "qImg");
        QCOMPARE(question->level(), level);
    }

    void headerIsNeverAQuestion()
    {
        // A line that would be a valid question anywhere else is lost in first place, so a file
        // without a header lacks its first question.
        const Reader::Result result = Reader::parsePlain(QStringLiteral("1;F;1;R;W1;W2;W3;EMPTY"));
        QCOMPARE(result.catalogue->size(), 0);
    }

    void questionsKeepFileOrderAndEmptyLinesNameNaN()
    {
        const Reader::Result result = Reader::parsePlain(
            HEADER + QStringLiteral("1;Erste;1;R;W;W;W;EMPTY\nkaputt\n2;Zweite;1;R;W;W;W;EMPTY\n"));
        const QList<Question *> level1 = result.catalogue->questionsAt(1);
        QCOMPARE(level1.size(), 2);
        QCOMPARE(level1.at(0)->question(), QStringLiteral("Erste"));
        QCOMPARE(level1.at(1)->question(), QStringLiteral("Zweite"));
        // "kaputt" has no third field, so its level is NaN. NaN is not equal to itself, so
        // hasLevel() has to treat it specially to find it.
        QVERIFY(result.catalogue->hasLevel(std::nan("")));
        QCOMPARE(result.skipped.size(), 1); // the end after the final LF is not reported
        QCOMPARE(result.skipped.at(0).line, 3);
    }

    void encoded_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("questions");
        // The status travels as int, so the enum needs no registration as a meta type.
        QTest::addColumn<int>("status");

        const QString catalogue = HEADER + QStringLiteral("1;\u201EFrage\u201C;1;R;W1;W2;W3;EMPTY\n");
        const QByteArray good = CatalogueCodec::encode(catalogue, SECRET).hexText;
        // Builds files by hand, so that rows can break the form in ways encode() would not
        // produce: catalogue, #, checksum, #, all as hex digits.
        const auto hexOf = [](const QString &text) { return text.toUtf8().toHex(); };
        const QString sum = HighscoreHelper::generateChecksum(catalogue, SECRET);
        QTest::newRow("good") << good << 1 << int(CatalogueCodec::Status::Ok);
        // Line breaks, blanks and the case of the hex digits do not matter.
        QTest::newRow("upper case, wrapped") << good.toUpper().insert(10, "\r\n").insert(40, " ") << 1
                                             << int(CatalogueCodec::Status::Ok);
        QTest::newRow("no second #") << hexOf(catalogue + "#" + sum) << 1 << int(CatalogueCodec::Status::Ok);
        // 32 zeros have the length of an MD5 sum in hex, so it is the comparison that fails and
        // not the form.
        QTest::newRow("wrong checksum") << hexOf(catalogue + "#" + QString(32, u'0') + "#") << 0
                                        << int(CatalogueCodec::Status::ChecksumMismatch);
        QTest::newRow("no #") << hexOf(catalogue) << 0 << int(CatalogueCodec::Status::NoSeparator);
        // The checksum is right for this text, but the # of the pattern is taken as the separator.
        // The catalogue is cut off there and no longer matches.
        const QString withPattern = HEADER + QStringLiteral("1;&bdquo#Frage;1;R;W1;W2;W3;EMPTY\n");
        QTest::newRow("&bdquo# inside")
            << hexOf(withPattern + "#" + HighscoreHelper::generateChecksum(withPattern, SECRET) + "#") << 0
            << int(CatalogueCodec::Status::ChecksumMismatch);
        // One digit less leaves half a byte, which is refused before any checksum is looked at.
        QTest::newRow("odd digit count") << good.left(good.size() - 1) << 0 << int(CatalogueCodec::Status::NotHex);
        QTest::newRow("plain text") << catalogue.toUtf8() << 0 << int(CatalogueCodec::Status::NotHex);
    }

    void encoded()
    {
        QFETCH(QByteArray, file);
        const Reader::Result result = Reader::read(file, true, SECRET);
        // Works for the failures too: the result then holds an empty catalogue, not a null one.
        QTEST(result.catalogue->size(), "questions");
        QTEST(int(result.decoding), "status");
    }

    void encodeWritesPatternsAsCharactersAndRefusesHash()
    {
        const QString withPatterns = HEADER + QStringLiteral("1;&bdquo#Frage&ldquo#;1;R;W1;W2;W3;EMPTY\n");
        // encode() replaces the patterns before it looks for #, which is why these lines pass;
        // left in, their # would be taken for the separator when decoding.
        const CatalogueCodec::Decoded decoded = CatalogueCodec::decode(CatalogueCodec::encode(withPatterns, SECRET).hexText, SECRET);
        QCOMPARE(decoded.status, CatalogueCodec::Status::Ok);
        QVERIFY(decoded.catalogue.contains(QStringLiteral("\u201EFrage\u201C")));

        const CatalogueCodec::Encoded refused = CatalogueCodec::encode(HEADER + "1;F;1;R;W;W;W;EMPTY\n2;Nr. #5;1;R;W;W;W;EMPTY\n", SECRET);
        QVERIFY(refused.hexText.isEmpty());
        // A # that belongs to no pattern cannot be stored, so encode() returns no text and names
        // the line: header 1, first question 2, "Nr. #5" 3.
        QCOMPARE(refused.lineWithHash, 3);
    }

    void secretComesFromEnvironmentWhenSet()
    {
        QCOMPARE(CatalogueSecret::builtIn().size(), 21);
        // value() looks at the environment on each call, so the change takes effect at once. It is
        // removed again below, which also keeps it from the tests that follow.
        qputenv(CatalogueSecret::ENVIRONMENT_VARIABLE, "anderes");
        QCOMPARE(CatalogueSecret::value(), QStringLiteral("anderes"));
        qunsetenv(CatalogueSecret::ENVIRONMENT_VARIABLE);
        QCOMPARE(CatalogueSecret::value(), CatalogueSecret::builtIn());
    }

    // None of these may crash or hang; what is no question is skipped.
    void hostileInput_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("encoded");
        QTest::addColumn<int>("questions"); // -1: any number

        // 8 << 20 is 8,388,608 bytes, a multiple of 4, so the generator below fills all of them as
        // 2,097,152 numbers. Its fixed seed gives the same bytes in each run.
        QByteArray binary(8 << 20, Qt::Uninitialized);
        QRandomGenerator generator(5);
        generator.fillRange(reinterpret_cast<quint32 *>(binary.data()), binary.size() / 4);
        QTest::newRow("8 MB binary") << binary << false << -1; // random lines of 8 to 10 fields do count
        QTest::newRow("8 MB binary, encoded") << binary << true << 0;
        // The broken bytes do not cost the question; they are reported separately, as
        // invalidUtf8IsReported() checks.
        QTest::newRow("invalid UTF-8") << QByteArray("h\n1;F\xff\xfe;1;R;W;W;W;EMPTY\n") << false << 1;
        QTest::newRow("CR LF") << QByteArray("h\r\n1;F;1;R;W;W;W;EMPTY\r\n2;G;1;R;W;W;W;EMPTY\r\n") << false << 2;
        // Starts as a valid line of 8 fields and grows to 10,008, far above the 10 allowed, so it
        // is skipped as a whole.
        QByteArray wide = "h\n1;F;1;R;W;W;W;EMPTY";
        for (int i = 0; i < 10000; ++i)
            wide += ";x";
        QTest::newRow("10000 fields") << wide << false << 0;
        QByteArray many = "h\n";
        for (int i = 0; i < 200000; ++i)
            many += "1;F;1;R;W;W;W;EMPTY\n";
        QTest::newRow("200000 questions") << many << false << 200000;
    }

    void hostileInput()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, encoded);
        QFETCH(int, questions);
        const Reader::Result result = Reader::read(file, encoded, SECRET);
        // With -1 the test is that read() returned at all.
        if (questions >= 0)
            QCOMPARE(result.catalogue->size(), questions);
    }

    void invalidUtf8IsReported()
    {
        // The byte 0xFF occurs nowhere in valid UTF-8, while the umlaut in the next line is a
        // proper sequence of two bytes and must raise no report.
        QVERIFY(Reader::read("h\n\xff", false, SECRET).invalidUtf8);
        QVERIFY(!Reader::read("h\n\u00e4", false, SECRET).invalidUtf8);
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
