// Reply 2510 (accounts) through AccountListReader, as the password warning
// reads it.
#include "FuzzCheck.h"

#include "config/AccountListReader.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    const AccountList list = AccountListReader::read(text.c_str());
    FUZZ_CHECK(list.maxUserNum >= 0);
    FUZZ_CHECK(list.valid || list.accounts.isEmpty());
    for (const AccountListEntry& e : list.accounts) {
        const UserRecord& r = e.record;
        for (const char* field : {r.username, r.password, r.loginStat, r.status, r.email,
                                  r.localAuthority, r.remoteAuthority})
            FUZZ_CHECK(strnlen(field, sizeof(r.username)) < sizeof(r.username));
    }
    return 0;
}
