#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The encoded form of a question catalogue: the UTF-8 bytes of
//     <catalogue text> "#" <checksum> "#"
// written as hexadecimal digits, two per byte. The checksum is HighscoreHelper::generateChecksum of the
// catalogue text with the catalogue secret. Since the first "#" ends the catalogue, the catalogue text
// holds no "#".
namespace CatalogueCodec {

enum class Status {
    Ok,
    NotHex,          // a character other than a hexadecimal digit or white space, or an odd digit count
    NoSeparator,     // the decoded text holds no "#"
    ChecksumMismatch,
};

struct Decoded {
    Status status = Status::NotHex;
    QString catalogue; // the text before the first "#"; only set when status is Ok
};

// White space (blank, tab, CR, LF) between the digits is ignored; digits may be of either case.
Decoded decode(const QByteArray &hexText, const QString &secret);

struct Encoded {
    QByteArray hexText; // lowercase digits, one line without line end; empty on failure
    int lineWithHash = 0; // on failure: the first line (from 1) that still holds a "#"
};

// Writes „, “ and - for the patterns "&bdquo#", "&ldquo#" and "&ndash#" first, because an encoded
// catalogue cannot carry them. Fails when a "#" remains.
Encoded encode(const QString &catalogue, const QString &secret);

QString describe(Status status);

} // namespace CatalogueCodec
