// quizctl props check on real quiz folders: the sample quiz is clean, and each fault in a copy of it is
// named with its line of the property file, its severity and its message.
#include "QuizctlRun.h"
#include "util/PropertyKeys.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The sample quiz's folder with its property file changed: the line old replaced by the line new.
bool changeLine(const QString &quizDir, const QByteArray &old, const QByteArray &replacement)
{
    // The property file is taken as raw bytes, not as text, so the line handed in must match in
    // its UTF-8 bytes, and the other lines go back into the file just as they were.
    QFile file(QDir(quizDir).filePath("assets/properties.props"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    // The whole line has to match, including blanks at its end; of several equal lines the first
    // is changed. One line takes the place of one line, so the numbers of the lines after it stay
    // the same, on which the expected line numbers rely.
    const qsizetype at = lines.indexOf(old);
    if (at < 0)
        return false;
    lines[at] = replacement;
    // The file is opened a second time to write, and Truncate keeps no rest of the old text when
    // the new one is shorter. A newline at the end survives, since split() gives an empty last
    // element for it and join() puts it back.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(lines.join('\n')) > 0;
}

// A copy of the sample quiz's source folder in dir; empty when it could not be made.
QString sampleCopy(const QTemporaryDir &dir)
{
    // The assets folder goes below quiz, so that paths such as assets/img/default/iconGear160.png
    // resolve from the quiz folder as they do in the sample. The copy vanishes with dir, so the
    // caller must keep dir alive as long as it uses the path.
    const QString quiz = dir.filePath("quiz");
    return copyTree(source("app/assets"), QDir(quiz).filePath("assets")) ? quiz : QString();
}

// One problem has to match in line, severity and message together; further problems in the report
// do no harm. A problem without a line number reads as 0 through toInt(), so 0 asks for a finding
// that belongs to no line. A report without problems gives false.
bool hasFinding(const QJsonObject &report, int line, const QString &severity, const QString &message)
{
    for (const QJsonValue &problem : report.value("problems").toArray())
        if (problem["line"].toInt() == line && problem["severity"].toString() == severity && problem["message"].toString() == message)
            return true;
    return false;
}

// Two questions at each of the levels 1 to 5.
const QByteArray SMALL_CATALOGUE = "id;frage;stufe;richtig;falsch1;falsch2;falsch3;hinweis;bild\n"
                                   "1;Frage A?;1;Ja;Nein;Vielleicht;Nie;EMPTY\n"
                                   "2;Frage B?;1;Ja;Nein;Vielleicht;Nie;EMPTY\n"
                                   "3;Frage C?;2;Ja;Nein;Vielleicht;Nie;EMPTY\n"
                                   "4;Frage D?;2;Ja;Nein;Vielleicht;Nie;EMPTY\n"
                                   "5;Frage E?;3;Ja;Nein;Vielleicht;Nie;EMPTY\n"
                                   "6;Frage F?;3;Ja;Nein;Vielleicht;Nie;EMPTY\n"
                                   "7;Frage G?;4;Ja;Nein;Vielleicht;Nie;EMPTY\n"
                                   "8;Frage H?;4;Ja;Nein;Vielleicht;Nie;EMPTY\n"
                                   "9;Frage I?;5;Ja;Nein;Vielleicht;Nie;EMPTY\n"
                                   "10;Frage J?;5;Ja;Nein;Vielleicht;Nie;EMPTY\n";

} // namespace

// Qt Test runs the private slots, and calls a slot ending in _data first to get the rows for the
// slot of the same name. Tests that change the quiz work on a copy of their own, made anew for
// each row, so neither the source tree nor another row sees the change.
class TestProps : public QObject
{
    Q_OBJECT

private slots:
    // This is the ground for brokenQuizzes(): because the unchanged sample has no finding at all,
    // a finding in a changed copy comes from the change.
    void sampleQuizIsClean()
    {
        const QuizctlRun run = quizctl({"props", "check", source("app"), "--json"});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject report = run.json();
        QVERIFY(report.value("ok").toBool());
        // Exit code 0 would not be enough here, since a quiz with nothing but warnings also ends
        // with 0; the empty list rules warnings out too.
        QCOMPARE(report.value("problems").toArray(), QJsonArray());
        const QuizctlRun text = quizctl({"props", "check", source("app")});
        QCOMPARE(text.exitCode, 0);
        QCOMPARE(text.out, QByteArray("0 errors, 0 warnings\n"));
    }

    // Each row is one fault, made by changing a line, by removing a file, or by both steps where
    // the line is replaced by itself.
    void brokenQuizzes_data()
    {
        // Values must follow in the order and with the types of these columns. A bare string
        // literal is taken as a QString, which suits severity and message, while the two lines
        // need an explicit QByteArray.
        QTest::addColumn<QByteArray>("oldLine");
        QTest::addColumn<QByteArray>("newLine");
        QTest::addColumn<QString>("removeFile");
        // Counted in the sample's property file from 1, so a line added or removed there shifts
        // the expected numbers of the rows below it. 0 stands for a finding without a line.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("severity");
        QTest::addColumn<QString>("message");
        // 1 goes with the rows of severity error, 0 with those of severity warning: a warning
        // alone does not fail the check.
        QTest::addColumn<int>("exitCode");

        const QByteArray title = "titel1=Das Quiz für kluge Köpfe";
        // One letter is missing from titel1, near enough for the check to suggest the right key.
        // The next row has a key with no near relative, and its message ends without a suggestion.
        QTest::newRow("misspelt key") << QByteArray("titl1=Das Quiz für kluge Köpfe") << title << QString() << 41 << "error"
                                      << "unknown key 'titl1'; did you mean 'titel1'?" << 1;
        // The fault takes the place of a comment line, so no key of the sample gets lost and the
        // unknown key is the one change.
        QTest::newRow("key like no other") << QByteArray("frobnicate=1") << QByteArray("# This value means: no Facebook id configured.")
                                           << QString() << 101 << "error" << "unknown key 'frobnicate'" << 1;
        // 0x1000000 is 16777216, one more than the highest colour 0xFFFFFF, 16777215; the row with
        // -1 does the same at the lower end.
        QTest::newRow("colour above 0xFFFFFF") << QByteArray("questionFillColor=0x1000000") << QByteArray("questionFillColor=0x0F2A5F") << QString()
                                               << 123 << "error"
                                               << "'0x1000000' is not a colour: a number from 0 to 0xFFFFFF (0xRRGGBB or decimal)" << 1;
        // The # comes after the =, so it belongs to the value and does not start a comment; the
        // message quotes it with the value.
        QTest::newRow("colour as a name") << QByteArray("questionFillColor=#0F2A5F") << QByteArray("questionFillColor=0x0F2A5F") << QString() << 123
                                          << "error" << "'#0F2A5F' is not a colour: a number from 0 to 0xFFFFFF (0xRRGGBB or decimal)" << 1;
        QTest::newRow("negative colour") << QByteArray("questionFillColor=-1") << QByteArray("questionFillColor=0x0F2A5F") << QString() << 123
                                         << "error" << "'-1' is not a colour: a number from 0 to 0xFFFFFF (0xRRGGBB or decimal)" << 1;
        QTest::newRow("number that is a word") << QByteArray("maxDisplayAd=zwei") << QByteArray("maxDisplayAd=2") << QString() << 107 << "error"
                                               << "'zwei' is not a number (decimal, or hexadecimal with 0x)" << 1;
        QTest::newRow("Boolean with a capital") << QByteArray("encoded=False") << QByteArray("encoded=false") << QString() << 11 << "error"
                                                << "'False' is not a Boolean: only exactly 'true' switches on, write 'true' or 'false'" << 1;
        // The blank at the end is kept as part of the value, as the quotes in the message show. A
        // check that trimmed values first would let this line pass.
        QTest::newRow("Boolean with a blank") << QByteArray("rankingEnabled=true ") << QByteArray("rankingEnabled=true") << QString() << 60
                                              << "error" << "'true ' is not a Boolean: only exactly 'true' switches on, write 'true' or 'false'" << 1;
        QTest::newRow("service address not http") << QByteArray("uidurl=ftp://127.0.0.1:8377/uid?quizId")
                                                   << QByteArray("uidurl=http://127.0.0.1:8377/uid?quizId") << QString() << 74 << "error"
                                                   << "'ftp://127.0.0.1:8377/uid?quizId' is not an http or https address" << 1;
        QTest::newRow("ad link not http") << QByteArray("advertiseLink[0]=mailto%3Aquiz%40example.org")
                                          << QByteArray("advertiseLink[0]=http%3A%2F%2F127.0.0.1%3A8377%2Fpromo%2Ferdkundequiz%3Fvon%3Dallgemeinwissen")
                                          << QString() << 111 << "error"
                                          << "'mailto%3Aquiz%40example.org' is not a percent-encoded http or https address" << 1;
        QTest::newRow("12 questions") << QByteArray("numberOfQuestions=12") << QByteArray("numberOfQuestions=15") << QString() << 9 << "error"
                                      << "12 questions: a game has 10 or 15" << 1;
        QTest::newRow("line without =") << QByteArray("maxDisplayAd 2") << QByteArray("maxDisplayAd=2") << QString() << 107 << "error"
                                        << "line without '=': the app skips it" << 1;
        // Both lines are the same, so the property file keeps its text and the removed file is the
        // fault. The replacement still has a use: it fails when the sample no longer has that
        // line.
        QTest::newRow("missing image of one layout")
            << QByteArray("iconGear240Tablet=assets/img/default/iconGear240Tablet.png") << QByteArray("iconGear240Tablet=assets/img/default/iconGear240Tablet.png")
            << QString("assets/img/default/iconGear240Tablet.png") << 164 << "error"
            << "image 'assets/img/default/iconGear240Tablet.png' is missing" << 1;
        // The page named here is in the copy, so this row tests the content of the file and not
        // whether it exists.
        QTest::newRow("image that is no image") << QByteArray("iconGear160=assets/text/about.html")
                                                << QByteArray("iconGear160=assets/img/default/iconGear160.png") << QString() << 159 << "error"
                                                << "image 'assets/text/about.html' is not a PNG or JPEG file" << 1;
        QTest::newRow("density left out") << QByteArray("#iconGear320=assets/img/default/iconGear320.png")
                                          << QByteArray("iconGear320=assets/img/default/iconGear320.png") << QString() << 0 << "warning"
                                          << "no image for 'iconGear320': that density or layout shows another one or none" << 0;
        QTest::newRow("missing text page") << QByteArray("impressumText=assets/text/impressum.html") << QByteArray("impressumText=assets/text/impressum.html")
                                           << QString("assets/text/impressum.html") << 55 << "error"
                                           << "file 'assets/text/impressum.html' is missing" << 1;
        QTest::newRow("missing advertising image") << QByteArray("advertiseCount=2") << QByteArray("advertiseCount=2")
                                                   << QString("assets/img/ad/tablet-ad-1-320.jpg") << 109 << "error"
                                                   << "advertising image 'assets/img/ad/tablet-ad-1-320.jpg' is missing" << 1;
        // An empty value, as in the sample, is allowed and means the bitmap; a name has to be one
        // of the built-in graphics.
        QTest::newRow("unknown graphic") << QByteArray("logo=graphics.Logo") << QByteArray("logo=") << QString() << 48 << "error"
                                         << "'graphics.Logo' names no built-in graphic; leave it empty for the bitmap" << 1;
        QTest::newRow("required key missing") << QByteArray("#quizId=allgemeinwissen") << QByteArray("quizId=allgemeinwissen") << QString() << 0
                                              << "error" << "'quizId' is missing" << 1;
        QTest::newRow("key set twice") << QByteArray("titel2=Noch einmal?") << QByteArray("highscoreFillAlpha=0.85") << QString() << 42
                                       << "warning" << "'titel2' is set again on line 152, which wins" << 0;
        QTest::newRow("low contrast") << QByteArray("newGameButtonFontColor=0xF2B705") << QByteArray("newGameButtonFontColor=0x0A1A3F") << QString()
                                      << 140 << "warning"
                                      << "contrast of 'newGameButtonFontColor' on 'newGameButtonFillColor' is 1.27:1, normal text needs 4.5:1" << 0;
        // The text colour #424040 is no property here, so the message names it by value. Relative
        // luminance is about 0.117 for 0x606060 and 0.052 for #424040, which makes (0.117 + 0.05)
        // / (0.052 + 0.05), about 1.638; the expected 1.63 is thus cut off, not rounded.
        QTest::newRow("low contrast of a fixed text colour") << QByteArray("color=0x606060") << QByteArray("color=0xF2B705") << QString() << 146
                                                            << "warning" << "contrast of '#424040' on 'color' is 1.63:1, normal text needs 4.5:1" << 0;
        QTest::newRow("opacity above 1") << QByteArray("highscoreFillAlpha=85") << QByteArray("highscoreFillAlpha=0.85") << QString() << 152
                                         << "error" << "'85' is not an opacity from 0 to 1" << 1;
    }

    // The fault is put into a copy, then the check runs twice on it, once for the JSON report and
    // once for the text, so that both forms have to name the same line, severity and message.
    void brokenQuizzes()
    {
        QFETCH(QByteArray, oldLine);
        QFETCH(QByteArray, newLine);
        QFETCH(QString, removeFile);
        QFETCH(int, line);
        QFETCH(QString, severity);
        QFETCH(QString, message);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        const QString quiz = sampleCopy(dir);
        QVERIFY(!quiz.isEmpty());
        // The table names the faulty line first and the sample's line second: the fault replaces it.
        QVERIFY(changeLine(quiz, newLine, oldLine));
        // remove() fails for a file that is not there, so a row cannot pass because its file was
        // missing from the sample anyway.
        if (!removeFile.isEmpty())
            QVERIFY(QFile::remove(QDir(quiz).filePath(removeFile)));
        const QuizctlRun run = quizctl({"props", "check", quiz, "--json"});
        QCOMPARE(run.exitCode, exitCode);
        const QJsonObject report = run.json();
        QVERIFY2(hasFinding(report, line, severity, message), run.out.constData());
        const QuizctlRun text = quizctl({"props", "check", quiz});
        const QString prefix = QDir(quiz).filePath("assets/properties.props") + (line > 0 ? QStringLiteral(":%1").arg(line) : QString());
        // The newline at the end makes sure that the message stops there. The arg() with three
        // values fills them in at one go, so percent signs in them, as in mailto%3A, are not taken
        // for places to fill.
        QVERIFY2(QString::fromUtf8(text.out).contains(QStringLiteral("%1: %2: %3\n").arg(prefix, severity, message)), text.out.constData());
    }

    // The small catalogue has 2 questions at each level. A game of 15 asks 5, 3, 3 and 3 at levels
    // 1 to 4, more than 2 each time, so there are four errors; that leaves one for level 5, where
    // 2 are enough. A game of 10 asks 3 at level 1, an error, and 2 at level 2, which just
    // suffices and gives a warning.
    void levelsWithoutEnoughQuestions_data()
    {
        QTest::addColumn<QByteArray>("length");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("15") << QByteArray("numberOfQuestions=15")
                            << QStringList{"level 1 has 2 questions; a game of 15 asks 5 there", "level 2 has 2 questions; a game of 15 asks 3 there",
                                           "level 3 has 2 questions; a game of 15 asks 3 there", "level 4 has 2 questions; a game of 15 asks 3 there"}
                            << QStringList{};
        QTest::newRow("10") << QByteArray("numberOfQuestions=10") << QStringList{"level 1 has 2 questions; a game of 10 asks 3 there"}
                            << QStringList{"level 2 has only the 2 questions a game asks: every game asks the same, and the joker for another "
                                           "question repeats one"};
    }

    void levelsWithoutEnoughQuestions()
    {
        QFETCH(QByteArray, length);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, warnings);
        QTemporaryDir dir;
        const QString quiz = sampleCopy(dir);
        QVERIFY(!quiz.isEmpty());
        // The sample says encoded=false, so the new catalogue can be written as plain text without
        // touching that property.
        QFile catalogue(QDir(quiz).filePath("assets/db/fragen.txt"));
        QVERIFY(catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate));
        catalogue.write(SMALL_CATALOGUE);
        // The text has to be on disk before quizctl reads it; close() writes out what QFile still
        // holds in its buffer.
        catalogue.close();
        QVERIFY(changeLine(quiz, "numberOfQuestions=15", length));
        const QuizctlRun run = quizctl({"props", "check", quiz, "--json"});
        QCOMPARE(run.exitCode, 1);
        const QJsonObject report = run.json();
        // The exact number of errors shows that no further level is faulted. Warnings are not
        // counted, so more of them than the listed ones may be there.
        QCOMPARE(report.value("errors").toInt(), errors.size());
        for (const QString &error : std::as_const(errors))
            QVERIFY2(hasFinding(report, 10, "error", error), qPrintable(error));
        for (const QString &warning : std::as_const(warnings))
            QVERIFY2(hasFinding(report, 10, "warning", warning), qPrintable(warning));
    }

    // Every key the app's code and QML read by name is one the check knows, so the list cannot fall
    // behind the app.
    void everyKeyTheAppReadsIsKnown()
    {
        // Readings through the loader, the colours and the brand layout, and the bare property() and
        // setting() helpers of the tracking and sharing classes.
        static const QRegularExpression reading(
            QStringLiteral("(?:getValue|getDynValue|getNumericValue|getBooleanValue|color|alpha|numberOr|graphicSource)\\("
                           "(?:QStringLiteral\\(|QLatin1String\\()?\"([A-Za-z0-9_%\\[\\]]+)\""));
        // The character before the name must not be a dot, a > or part of a word, which leaves out
        // calls on another object such as item->property("x"), where the name is not a key of the
        // property file.
        static const QRegularExpression helper(QStringLiteral("(?:^|[^>.\\w])(?:property|setting)\\(\"([A-Za-z0-9_]+)\""));
        QStringList read;
        for (const char *folder : {"app/src", "app/qml"}) {
            QDirIterator it(source(folder), {"*.cpp", "*.h", "*.qml"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                // A source file that cannot be read ends the test as failed, as its keys would
                // otherwise be passed over in silence.
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString text = QString::fromUtf8(file.readAll());
                for (const QRegularExpression *pattern : {&reading, &helper})
                    for (const QRegularExpressionMatch &match : pattern->globalMatch(text))
                        read << match.captured(1).replace(QStringLiteral("%1"), QStringLiteral("1"));
            }
        }
        read.removeDuplicates();
        // If the patterns stopped matching, for instance after the reading functions were renamed,
        // the list of unknown keys would be empty and the test would pass for nothing. The lower
        // limit of 61 different keys prevents that.
        QVERIFY2(read.size() > 60, qPrintable(read.join(' ')));
        QStringList unknown;
        for (const QString &key : std::as_const(read))
            if (!PropertyKeys::find(key))
                unknown << key;
        QCOMPARE(unknown, QStringList());
    }

    void decimalColoursAndTenQuestionsAreFine()
    {
        QTemporaryDir dir;
        const QString quiz = sampleCopy(dir);
        QVERIFY(!quiz.isEmpty());
        // 993887 is the same colour as 0x0F2A5F: 15 * 65536 + 42 * 256 + 95.
        QVERIFY(changeLine(quiz, "questionFillColor=0x0F2A5F", "questionFillColor=993887"));
        QVERIFY(changeLine(quiz, "numberOfQuestions=15", "numberOfQuestions=10"));
        const QuizctlRun run = quizctl({"props", "check", quiz, "--json"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.json().value("errors").toInt(), 0);
    }
};

// The guiless main sets up a QCoreApplication, so the tests run without a display. The moc file
// has to be included after the class, because Q_OBJECT stands in a .cpp file.
QTEST_GUILESS_MAIN(TestProps)
#include "tst_props.moc"
