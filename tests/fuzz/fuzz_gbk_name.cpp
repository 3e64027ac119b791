// GBK names from the recorder through fromGbk, and the way back that a
// name written to the recorder takes (toGbkHex, then hexToBytes into the
// 256 bytes of a name, as the channel list decodes it).
#include "FuzzCheck.h"

#include "common/TextHelpers.h"

#include <QString>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = fuzzText(data, size);
    const QString name = fromGbk(bytes.c_str());
    const QByteArray hex = toGbkHex(name).toLatin1();
    FUZZ_CHECK(hex.size() % 2 == 0);
    for (char c : hex)
        FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    char back[256];
    if (hexToBytes(hex.constData(), back, sizeof(back)) == 0)
        fromGbk(back);
    return 0;
}
