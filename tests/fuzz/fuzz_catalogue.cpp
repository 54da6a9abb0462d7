#include "util/QuestionCatalogueReader.h"

#include <cstddef>
#include <cstdint>

// Any bytes as a question catalogue, plain and encoded: reading ends without a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QuestionCatalogueReader::read(bytes, false, QStringLiteral("secret"));
    QuestionCatalogueReader::read(bytes, true, QStringLiteral("secret"));
    return 0;
}
