// The library's log: lines go to the callback set with SV_SetLogCallback.
#ifndef STREVO_STREVOLOG_H
#define STREVO_STREVOLOG_H

#include "strevo.h"

namespace strevo {

class StrevoLog {
public:
    // Lines of a level up to maxLevel reach cb (1 errors, 2 warnings,
    // 3 notes); a null cb silences the log.
    static void set(SV_LogCallback cb, int maxLevel);
    static void write(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
};

} // namespace strevo

#endif
