/*
 * Converts a catalogue between its plain text and the checksummed hexadecimal form. Decoding goes
 * from digits to bytes to text, splits at the first two "#" and hands out the catalogue only after
 * the checksum matches. Encoding runs the other way and refuses text in which a "#" is left, since
 * decoding would cut the catalogue there. Both directions compute the checksum over the same
 * stretch of text, without any "#".
 */
#include "CatalogueCodec.h"

#include "CatalogueLine.h"
#include "HighscoreHelper.h"

namespace CatalogueCodec {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The bytes, or nothing when the text is not hexadecimal.
std::optional<QByteArray> fromHex(const QByteArray &hexText)
{
    QByteArray bytes;
    bytes.reserve(hexText.size() / 2);
    // Holds the first digit of a pair, or -1 between pairs. For "4a" it becomes 4, then 4 << 4 |
    // 10 gives the byte 74.
    int high = -1;
    for (char c : hexText) {
        if (isBlank(c))
            continue;
        const int digit = hexValue(c);
        if (digit < 0)
            return std::nullopt;
        if (high < 0) {
            high = digit;
        } else {
            bytes.append(char(high << 4 | digit));
            high = -1;
        }
    }
    // A digit still waiting for its partner means the digit count was odd.
    if (high >= 0)
        return std::nullopt;
    return bytes;
}

} // namespace

Decoded decode(const QByteArray &hexText, const QString &secret)
{
    Decoded result;
    const std::optional<QByteArray> bytes = fromHex(hexText);
    // The status is still its default, NotHex, at this point.
    if (!bytes)
        return result;
    const QString text = QString::fromUtf8(*bytes);
    const qsizetype first = text.indexOf(QLatin1Char('#'));
    if (first < 0) {
        result.status = Status::NoSeparator;
        return result;
    }
    const qsizetype second = text.indexOf(QLatin1Char('#'), first + 1);
    const QStringView catalogue = QStringView(text).left(first);
    // For "ab#12#" first is 2 and second is 5, so two characters from position 3 are taken.
    // Without a second "#" the rest of the text is the checksum.
    const QStringView checksum = QStringView(text).mid(first + 1, second < 0 ? -1 : second - first - 1);
    if (checksum != HighscoreHelper::generateChecksum(catalogue.toString(), secret)) {
        result.status = Status::ChecksumMismatch;
        return result;
    }
    result.status = Status::Ok;
    result.catalogue = catalogue.toString();
    return result;
}

Encoded encode(const QString &catalogue, const QString &secret)
{
    Encoded result;
    QString text = catalogue;
    // Must come before the checksum, because decode sees only the replaced text.
    CatalogueLine::replacePatterns(text);
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        result.lineWithHash = int(QStringView(text).left(hash).count(QLatin1Char('\n'))) + 1;
        return result;
    }
    const QString checksum = HighscoreHelper::generateChecksum(text, secret);
    result.hexText = (text + QLatin1Char('#') + checksum + QLatin1Char('#')).toUtf8().toHex();
    return result;
}

QString describe(Status status)
{
    switch (status) {
    case Status::Ok:
        return QStringLiteral("ok");
    case Status::NotHex:
        return QStringLiteral("not hexadecimal text (a stray character or an odd number of digits)");
    case Status::NoSeparator:
        return QStringLiteral("no '#' after the catalogue, so no checksum");
    case Status::ChecksumMismatch:
        return QStringLiteral("checksum does not match (wrong secret or altered catalogue)");
    }
    return {};
}

} // namespace CatalogueCodec
