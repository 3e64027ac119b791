// Reply 2500 (general settings) through GeneralConfigXml, as the General
// page reads it.
#include "FuzzCheck.h"

#include "config/GeneralConfigXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    const GeneralConfigReply r = GeneralConfigXml::read(text.c_str());
    // A refused reply does not return early, so body is also tried with a form of empty values.
    if (!r.valid)
        FUZZ_CHECK(!r.language && !r.transparency && !r.devId && !r.resolution && !r.resolutionList
                   && !r.guideEnable);
    FUZZ_CHECK(!r.language || r.language->size() <= GeneralConfigXml::kLanguageBytes);
    FUZZ_CHECK(!r.transparency || (*r.transparency >= 0 && *r.transparency <= 2));
    // From a text such as "a,,b" the list may hold a and b, but no empty entry between them.
    if (r.resolutionList)
        for (const QString& entry : *r.resolutionList)
            FUZZ_CHECK(!entry.isEmpty() && !entry.contains(QLatin1Char(',')));
    // Whatever was read goes back as one element.
    GeneralConfigForm form;
    form.language = r.language.value_or(QByteArray());
    form.devId = r.devId.value_or(QString());
    form.resolution = r.resolution.value_or(QString());
    const QByteArray body = GeneralConfigXml::body(form);
    // Only valid is checked, not that the values come back equal: text taken from the reply must
    // not break the element it is written into.
    FUZZ_CHECK(GeneralConfigXml::read(body.constData()).valid);
    return 0;
}
