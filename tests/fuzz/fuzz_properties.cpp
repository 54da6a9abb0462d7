#include "util/PropertiesFormat.h"

#include <cstddef>
#include <cstdint>

// Any bytes as a property file: parsing ends, and every value that reads as a number reads the same twice.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto result = PropertiesFormat::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (auto it = result.entries.constBegin(); it != result.entries.constEnd(); ++it) {
        const double first = PropertiesFormat::toNumber(it.value());
        const double second = PropertiesFormat::toNumber(it.value());
        if (!(first == second || (first != first && second != second)))
            __builtin_trap();
    }
    return 0;
}
