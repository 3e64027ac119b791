// The PTZ answers (status 21 texts) through every reader of PtzReplyReader,
// whatever kind the text is taken for: the panel reads one of them, a
// misjudged text must not hurt any.
#include "FuzzCheck.h"

#include "ptz/PtzReplyReader.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The panel takes the status text as a C string.
    const std::string raw = fuzzText(data, size);
    const QByteArray text(raw.c_str());
    PtzReplyReader::kindOf(text);
    PtzReplyReader::readLocate(text);

    int32_t lineMax = -1;
    QVector<PTZLINE> lines;
    PtzReplyReader::readLocus(text, &lineMax, &lines);
    FUZZ_CHECK(lines.size() <= text.size());

    PTZORBITCFG cfg;
    QVector<PTZLINE> cruise, track;
    PtzReplyReader::readOrbit(text, &cfg, &cruise, &track);
    FUZZ_CHECK(cruise.size() + track.size() <= text.size());

    int guard = -7;
    if (!PtzReplyReader::readGuard(text, &guard))
        FUZZ_CHECK(guard == -7);

    VEC_PTZPRESET presets;
    const int rc = PtzReplyReader::readPresetList(text, &presets);
    FUZZ_CHECK(rc == 0 || rc == -2 || rc == -3);
    FUZZ_CHECK(rc == 0 || presets.isEmpty());
    for (const PTZPRESET& p : qAsConst(presets)) {
        FUZZ_CHECK(strnlen(p.entry, sizeof(p.entry)) < sizeof(p.entry));
        FUZZ_CHECK(p.entry[0] != 0);
    }
    return 0;
}
