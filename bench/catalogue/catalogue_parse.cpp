// Reading a question catalogue of 100,000 questions, plain and encoded, against a baseline that only
// reads the file and splits it into lines and fields with memchr. Prints MB/s (of the catalogue's
// plain text) and the ratio to the baseline. Usage: bench_catalogue_parse [questions] [rounds]
#include "util/CatalogueCodec.h"
#include "util/QuestionCatalogueReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Encoding and reading back must use the same value, so both take it from here.
const QString SECRET = QStringLiteral("Benchmark-Geheimnis!!");

// The text depends on the number of questions alone, so runs with equal arguments measure equal
// input. Levels go round from 1 to 5, and every fourth question has a hint with a link in place of
// EMPTY.
QString generateCatalogue(int questions)
{
    QString text = QStringLiteral("id;frage;stufe;richtig;falsch1;falsch2;falsch3;hinweis;bild\n");
    for (int i = 0; i < questions; ++i) {
        const int level = i % 5 + 1;
        text += QStringLiteral("Q%1;Welche Antwort auf die Frage Nummer %1 der Stufe %2 ist richtig?;%2;"
                               "Die richtige Antwort %1;Eine falsche Antwort;Noch eine falsche;Die dritte falsche;")
                    .arg(i)
                    .arg(level);
        text += i % 4 == 0 ? QStringLiteral("Ein Hinweis mit <a href=\"https://de.wikipedia.org/wiki/Quiz\">Link</a>")
                           : QStringLiteral("EMPTY");
        // Only every fiftieth row has a picture. The others drop the field together with its
        // separator, so the readers meet rows of eight and of nine fields.
        text += i % 50 == 0 ? QStringLiteral(";bild%1.png\n").arg(i) : QStringLiteral("\n");
    }
    return text;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The file is closed when the function returns, so the bytes are written out before a timed read
// opens it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Fields counted, so the work cannot be optimised away.
qint64 memchrSplit(const QByteArray &bytes)
{
    qint64 fields = 0;
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    while (p < end) {
        const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        // "a;b;c" counts three fields. An empty field between two separators counts as well, but a
        // separator at the end of the line opens no further one, and an empty line counts none.
        for (const char *f = p; f < lineEnd; ++fields) {
            const char *next = static_cast<const char *>(std::memchr(f, ';', size_t(lineEnd - f)));
            f = next ? next + 1 : lineEnd;
        }
        p = lineEnd + 1;
    }
    return fields;
}

double bestSeconds(int rounds, const std::function<void()> &work)
{
    // The shortest round is kept because other load on the machine can only lengthen one. With no
    // rounds this start value is returned.
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int questions = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;

    QTemporaryDir dir;
    const QString plainPath = dir.filePath("fragen.txt");
    const QString encodedPath = dir.filePath("fragen-encoded.txt");
    const QString catalogue = generateCatalogue(questions);
    writeFile(plainPath, catalogue.toUtf8());
    writeFile(encodedPath, CatalogueCodec::encode(catalogue, SECRET).hexText);
    // All three rates are based on the plain size. The encoded file is larger, but dividing by the
    // same figure makes the rates comparable per question.
    const double megabytes = catalogue.toUtf8().size() / 1e6;

    // Adds up the results of every round and is printed at the end, so its value also depends on
    // the number of rounds.
    qint64 sink = 0;
    // Reading the file is part of the timed work here and in both measurements below, so its cost
    // is in each figure.
    const double baseline = bestSeconds(rounds, [&] { sink += memchrSplit(readFile(plainPath)); });
    const double plain = bestSeconds(rounds, [&] {
        sink += QuestionCatalogueReader::read(readFile(plainPath), false, SECRET).catalogue->size();
    });
    const double encoded = bestSeconds(rounds, [&] {
        sink += QuestionCatalogueReader::read(readFile(encodedPath), true, SECRET).catalogue->size();
    });

    std::printf("catalogue: %d questions, %.1f MB plain, best of %d rounds\n", questions, megabytes, rounds);
    std::printf("%-34s %9.1f MB/s\n", "baseline (read + memchr split)", megabytes / baseline);
    // The ratio is one of times: 0.20 s against a baseline of 0.05 s prints 4.0x.
    std::printf("%-34s %9.1f MB/s  %6.1fx slower than baseline\n", "plain", megabytes / plain, plain / baseline);
    std::printf("%-34s %9.1f MB/s  %6.1fx slower than baseline\n", "encoded (hex, checksum)", megabytes / encoded, encoded / baseline);
    std::printf("(checksum of the work: %lld)\n", static_cast<long long>(sink));
    return 0;
}
