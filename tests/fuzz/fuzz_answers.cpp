#include "component/WrongPointer.h"
#include "util/PackageUnpacker.h"
#include "util/UIDHelper.h"

#include <cstddef>
#include <cstdint>

// Any bytes as a player-id answer, a hint and an archive entry name: no crash, and a name judged safe
// never climbs out of its folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    UIDHelper::verifiedUid(bytes);
    const QString text = QString::fromUtf8(bytes);
    WrongPointer::parseHint(text);
    if (PackageUnpacker::isSafeEntryName(text) && (text.startsWith(QLatin1Char('/')) || text.split(QLatin1Char('/')).contains(QStringLiteral(".."))))
        __builtin_trap();
    return 0;
}
