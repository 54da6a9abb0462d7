/*
 * Turns a question catalogue into questions, with a record of what was left out. readConfigured()
 * gets the file, the encoded switch and the secret and passes them to read(), which decodes the
 * bytes to text. Both forms end in parsePlain(), so line rules and skipped-line reports are the
 * same for each. describe() puts one such report into words.
 */
#include "QuestionCatalogueReader.h"

#include "CatalogueLine.h"
#include "CatalogueSecret.h"
#include "PropertyFileLoader.h"

#include <QFile>
#include <QStringDecoder>

QuestionCatalogueReader::Result QuestionCatalogueReader::parsePlain(const QString &text)
{
    // The loop also runs at start == text.size(), which is how a file ending in LF yields one last
    // empty piece. "h\nA" has size 3: the header sets start to 2, then "A" has no LF and sets it
    // to 4, which ends the loop.
    Result result;
    QuestionCatalogue &catalogue = *result.catalogue;
    int lineNumber = 0;
    qsizetype start = 0;
    while (start <= text.size()) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        QStringView line = QStringView(text).mid(start, end < 0 ? -1 : end - start);
        start = end < 0 ? text.size() + 1 : end + 1;
        if (++lineNumber == 1)
            continue;
        // The CR is only counted; it stays in the line that is parsed.
        if (line.endsWith(QLatin1Char('\r')))
            ++result.crLineEnds;

        // Lives outside the if because line becomes a view into it and is read afterwards.
        QString replaced;
        if (line.contains(QLatin1Char('#'))) {
            replaced = line.toString();
            CatalogueLine::replacePatterns(replaced);
            line = replaced;
        }
        const CatalogueLine::Parsed parsed = CatalogueLine::parse(line);
        catalogue.addLevel(parsed.level);
        if (parsed.question) {
            catalogue.append(parsed.question);
            result.inFileOrder.append(parsed.question);
        } else if (end >= 0 || !line.isEmpty()) { // the end after a final LF is no line of its own
            result.skipped.append({lineNumber, parsed.fieldCount, line.isEmpty()});
        }
    }
    return result;
}

QuestionCatalogueReader::Result QuestionCatalogueReader::read(const QByteArray &fileBytes, bool encoded,
                                                              const QString &secret)
{
    if (encoded) {
        const CatalogueCodec::Decoded decoded = CatalogueCodec::decode(fileBytes, secret);
        if (decoded.status != CatalogueCodec::Status::Ok) {
            Result failed;
            failed.decoding = decoded.status;
            return failed;
        }
        return parsePlain(decoded.catalogue);
    }
    // The whole file comes in one call, so a character cut off at its end counts as an error
    // instead of waiting for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on the conversion to QString; with auto here, hasError() below would be
    // asked too early.
    const QString text = decoder.decode(fileBytes);
    Result result = parsePlain(text);
    result.invalidUtf8 = decoder.hasError();
    return result;
}

QuestionCatalogueReader::Result QuestionCatalogueReader::readConfigured(const PropertyFileLoader &loader)
{
    QFile file(loader.resolvePath(loader.getValue(QStringLiteral("questionfilename"))));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return read(file.readAll(), loader.getBooleanValue(QStringLiteral("encoded")), CatalogueSecret::value());
}

QString QuestionCatalogueReader::describe(const SkippedLine &skipped)
{
    if (skipped.empty)
        return QStringLiteral("empty line");
    return QStringLiteral("%1 field%2, a question has %3 to %4")
        .arg(skipped.fieldCount)
        .arg(skipped.fieldCount == 1 ? "" : "s")
        .arg(CatalogueLine::MIN_FIELDS)
        .arg(CatalogueLine::MAX_FIELDS);
}
