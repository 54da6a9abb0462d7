#pragma once

#include "CatalogueCodec.h"
#include "data/QuestionCatalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class PropertyFileLoader;

// Reads the question catalogue file into per-level lists of questions, plain or encoded.
// Plain form: UTF-8 text, lines separated by LF, the first line a header that is skipped, then one
// record per line (see CatalogueLine). Lines that are no question are skipped but still name their level.
// Encoded form: see CatalogueCodec; a file that does not decode or fails its checksum loads no question.
// Reading never fails: what cannot be read is left out, and the result says what and where.
class QuestionCatalogueReader
{
public:
    struct SkippedLine {
        int line = 0;       // from 1, in the catalogue text (for an encoded file: the decoded text)
        int fieldCount = 0; // 1 for an empty line
        bool empty = false;
    };

    struct Result {
        std::unique_ptr<QuestionCatalogue> catalogue = std::make_unique<QuestionCatalogue>();
        // Ok for a plain file; for an encoded one, why it loaded nothing.
        CatalogueCodec::Status decoding = CatalogueCodec::Status::Ok;
        bool invalidUtf8 = false;
        int crLineEnds = 0;
        QList<SkippedLine> skipped;
        QList<Question *> inFileOrder; // owned by the catalogue
    };

    static Result parsePlain(const QString &text);
    static Result read(const QByteArray &fileBytes, bool encoded, const QString &secret);
    // Reads the file as the app does: the property "questionfilename" resolved against the loader's root,
    // "encoded" from the property "encoded", the built-in (or overridden) secret. A missing file gives an
    // empty catalogue.
    static Result readConfigured(const PropertyFileLoader &loader);

    static QString describe(const SkippedLine &skipped);
};
