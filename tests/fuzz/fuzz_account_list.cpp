// Reply 2510 (accounts) through AccountListReader, as the account page and
// the password warning read it.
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
        const char* fields[] = {r.username, r.password, r.loginStat, r.status, r.email,
                                r.localAuthority, r.remoteAuthority};
        FUZZ_CHECK((e.fields & ~unsigned(AccountListEntry::kAllFields)) == 0);
        for (int i = 0; i < 7; ++i) {
            FUZZ_CHECK(strnlen(fields[i], sizeof(r.username)) < sizeof(r.username));
            // A field of an attribute the account lacked stays empty.
            FUZZ_CHECK((e.fields & (1u << i)) || !fields[i][0]);
        }
    }
    return 0;
}
