/*
 * Runs the catalogue work of quizctl: a file is read whole, decoded or encoded with the catalogue
 * secret, and the result goes to stdout or to a second file. check and dump share one way in,
 * through the catalogue reader, and leave the JSON to CatalogueReport; encode and decode work on
 * the text alone and do not look at questions. Files that cannot be read or written end in a
 * UsageError, while a failed checksum is an ordinary result with exit code 1.
 */
#include "CatalogueCommands.h"

#include "CatalogueReport.h"
#include "util/CatalogueCodec.h"
#include "util/CatalogueSecret.h"
#include "util/QuestionCatalogueReader.h"

#include <QFile>
#include <QJsonDocument>
#include <QStringDecoder>

#include <cstdio>

namespace CatalogueCommands {

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UsageError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too, for example when not all bytes were accepted.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw UsageError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

void print(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

QuestionCatalogueReader::Result readCatalogue(const QString &file, bool encoded)
{
    return QuestionCatalogueReader::read(readAll(file), encoded, CatalogueSecret::value());
}

} // namespace

int check(const QString &file, bool encoded, const QString &appDir)
{
    const QJsonObject summary = CatalogueReport::summary(readCatalogue(file, encoded), encoded, appDir);
    print(QJsonDocument(summary).toJson(QJsonDocument::Indented));
    // The summary is already printed at this point, so a failed check still gives its full report.
    return summary.value("ok").toBool() ? 0 : 1;
}

int dump(const QString &file, bool encoded)
{
    const QuestionCatalogueReader::Result result = readCatalogue(file, encoded);
    for (const Question *question : result.inFileOrder)
        print(QJsonDocument(CatalogueReport::question(*question)).toJson(QJsonDocument::Compact) + '\n');
    return result.decoding == CatalogueCodec::Status::Ok ? 0 : 1;
}

int encode(const QString &in, const QString &out)
{
    // Stateless makes a character cut off at the end of the file an error; otherwise the decoder
    // would hold its bytes back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion happens on assignment to the QString, so hasError() has to be asked after
    // this line.
    const QString text = decoder.decode(readAll(in));
    if (decoder.hasError())
        throw UsageError(QStringLiteral("%1 is not valid UTF-8").arg(in).toStdString());
    const CatalogueCodec::Encoded encoded = CatalogueCodec::encode(text, CatalogueSecret::value());
    // An empty result is the sign that encoding failed, and lineWithHash then tells where. OUT has
    // not been opened yet, so an older file there is kept.
    if (encoded.hexText.isEmpty())
        throw UsageError(QStringLiteral("%1:%2: '#' cannot be encoded (only &bdquo#, &ldquo# and &ndash# are rewritten)")
                             .arg(in)
                             .arg(encoded.lineWithHash)
                             .toStdString());
    writeAll(out, encoded.hexText);
    return 0;
}

int decode(const QString &in, const QString &out)
{
    const CatalogueCodec::Decoded decoded = CatalogueCodec::decode(readAll(in), CatalogueSecret::value());
    if (decoded.status != CatalogueCodec::Status::Ok) {
        std::fprintf(stderr, "quizctl: %s: %s\n", qPrintable(in), qPrintable(CatalogueCodec::describe(decoded.status)));
        return 1;
    }
    writeAll(out, decoded.catalogue.toUtf8());
    return 0;
}

} // namespace CatalogueCommands
