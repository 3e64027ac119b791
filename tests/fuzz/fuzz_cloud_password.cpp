// Reply 2515 (the cloud password) through CloudConfigFormat; the password
// goes back out in the dialog's write.
#include "FuzzCheck.h"

#include "config/CloudConfigFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    QString password = QStringLiteral("unchanged");
    if (!CloudConfigFormat::readPassword(text.c_str(), &password)) {
        FUZZ_CHECK(password == QLatin1String("unchanged"));
        return 0;
    }
    const QByteArray out = CloudConfigFormat::body(password);
    FUZZ_CHECK(out.startsWith("<CloudConfig\r\nPasswd=\"") && out.endsWith("\"\r\n/>"));
    FUZZ_CHECK(out.count('"') == 2 && out.count('<') == 1);
    return 0;
}
