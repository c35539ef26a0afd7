/*
 * Copies the version text with its terminator into the caller's buffer, which needs at least 8
 * bytes.
 */
#include <cstring>

#include "tesmark.h"

int16_t TESMARK_CALL QRAV3_LX_GetVersion(char* versionBuffer, int16_t versionBufferSize) {
    constexpr char version[] = "3.2.2.1";
    if (!versionBuffer) return statusBadBuffer;
    if (versionBufferSize < int16_t{sizeof version}) return statusBufferTooSmall;
    std::memcpy(versionBuffer, version, sizeof version);
    return statusOk;
}
