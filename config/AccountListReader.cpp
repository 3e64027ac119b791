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
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || value < 0 || value > 0x7fffffff)
        return 0;
    return static_cast<int>(value);
}

void assignAttribute(UserRecord* r, const char* name, const char* value)
{
    if (!std::strcmp(name, "Username"))
        copyField(r->username, value);
    else if (!std::strcmp(name, "Password"))
        copyField(r->password, value);
    else if (!std::strcmp(name, "LoginStat"))
        copyField(r->loginStat, value);
    else if (!std::strcmp(name, "Status"))
        copyField(r->status, value);
    else if (!std::strcmp(name, "Email"))
        copyField(r->email, value);
    else if (!std::strcmp(name, "LocalAuthority"))
        copyField(r->localAuthority, value);
    else if (!std::strcmp(name, "RemoteAuthority"))
        copyField(r->remoteAuthority, value);
}

AccountListEntry readAccount(const TiXmlElement* e)
{
    AccountListEntry entry;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        assignAttribute(&entry.record, a->Name(), a->Value());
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
        if (!e->NoChildren())
            continue;
        list.accounts.append(readAccount(e));
    }
    return list;
}
