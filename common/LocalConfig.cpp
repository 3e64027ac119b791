/*
 * Fills a settings record, either with the defaults or with a copy of what the running control
 * holds. Both functions zero the record first and ignore a null pointer.
 */
#include "common/LocalConfig.h"

#include "app/Coravel.h"
#include "common/AppSettings.h"

#include <cstring>

static_assert(sizeof(SYSCNF_LOCAL_CONFIG_INFO::manualRecordPath) == AppSettings::kLocalFolderMax + 1,
              "the default folder's limit is the record's");

void initLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* info)
{
    if (!info)
        return;
    std::memset(info, 0, sizeof(*info));
    const QByteArray folder = AppSettings::defaultLocalFolder().toUtf8();
    // At most 299 bytes are copied, so the last byte of each 300-byte field stays zero from the
    // memset and ends the text.
    const size_t n = std::min<size_t>(size_t(folder.size()), sizeof(info->manualRecordPath) - 1);
    std::memcpy(info->manualRecordPath, folder.constData(), n);
    std::memcpy(info->screenshotPath, folder.constData(), n);
    std::memcpy(info->recordBackupPath, folder.constData(), n);
    info->patrolInterval = 10;
    info->pictureType = 0;
}

int copyLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* out)
{
    if (!out)
        return 0;
    std::memset(out, 0, sizeof(*out));
    // Without a control the record stays all zero, which is not the defaults: the patrol interval
    // is then 0, not 10.
    if (Coravel* control = Coravel::instance())
        control->getLocalConfig(out);
    return 0;
}
