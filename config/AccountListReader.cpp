/*
 * Parses the account list XML into one entry per childless element directly below the root. Each
 * attribute is looked up in a table that names the record field to fill and the bit to set. Text
 * that does not parse gives a list with valid still false; a root without accounts gives a valid,
 * empty one.
 */
#include "config/AccountListReader.h"

#include "device/DeviceRecord.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

int maxUserNumOf(const TiXmlElement* root)
{
    const char* text = root->Attribute("MaxUserNum");
    if (!text)
        return 0;
    // strtol reports overflow through errno and does not clear it, so an old ERANGE would reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Text after the digits is accepted: "16 users" gives 16.
    if (end == text || errno == ERANGE || value < 0 || value > 0x7fffffff)
        return 0;
    return static_cast<int>(value);
}

// The account attributes, compared exactly, and the fields they fill.
struct AccountField {
    const char* name;
    char (UserRecord::*field)[UserRecord::kFieldSize];
    unsigned bit;
};
using E = AccountListEntry;
constexpr AccountField kAccountFields[] = {
    {"Username", &UserRecord::username, E::kUsername},
    {"Password", &UserRecord::password, E::kPassword},
    {"LoginStat", &UserRecord::loginStat, E::kLoginStat},
    {"Status", &UserRecord::status, E::kStatus},
    {"Email", &UserRecord::email, E::kEmail},
    {"LocalAuthority", &UserRecord::localAuthority, E::kLocalAuthority},
    {"RemoteAuthority", &UserRecord::remoteAuthority, E::kRemoteAuthority},
};

void assignAttribute(AccountListEntry* entry, const char* name, const char* value)
{
    for (const AccountField& f : kAccountFields) {
        if (!std::strcmp(name, f.name)) {
            copyField(entry->record.*f.field, value);
            // Set for an empty value too, which tells it from a missing attribute.
            entry->fields |= f.bit;
            return;
        }
    }
}

AccountListEntry readAccount(const TiXmlElement* e)
{
    AccountListEntry entry;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        assignAttribute(&entry, a->Name(), a->Value());
        // Tested for attributes outside the table as well.
        if (!std::strcmp(a->Value(), "Default"))
            entry.hasDefaultValue = true;
    }
    return entry;
}

} // namespace

AccountList AccountListReader::read(const char* xml)
{
    AccountList list;
    if (!xml)
        return list;
    TiXmlDocument doc;
    doc.Parse(xml, nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* root = doc.Error() ? nullptr : doc.RootElement();
    if (!root)
        return list;
    list.valid = true;
    list.maxUserNum = maxUserNumOf(root);
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        // A text or comment inside the element counts as a child too, and the element is skipped.
        if (!e->NoChildren())
            continue;
        list.accounts.append(readAccount(e));
    }
    return list;
}
