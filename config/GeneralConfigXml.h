#ifndef GENERALCONFIGXML_H
#define GENERALCONFIGXML_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The general settings of reply 2500, as far as the reply gives them.
struct GeneralConfigReply {
    bool valid = false; // an empty first element: the settings are its attributes
    std::optional<QByteArray> language; // as it came, at most kLanguageBytes
    std::optional<int> transparency;    // 0, 1 or 2
    std::optional<QString> devId;
    std::optional<QString> resolution;
    std::optional<QStringList> resolutionList;
    std::optional<bool> guideEnable;
};

// What the General page writes back with 2520.
struct GeneralConfigForm {
    QByteArray language;
    int transparency = 0; // combo index
    QString devId;
    QString resolution;
    bool guideEnable = false;
};

// Reader of reply 2500 and builder of the 2520 body.
class GeneralConfigXml {
public:
    static constexpr int kLanguageBytes = 15;

    static GeneralConfigReply read(const char* xml);
    // Each entry is followed by a comma: text after the last comma is no
    // entry, and an empty entry ends the list.
    static QStringList resolutionList(const QString& list);
    static QByteArray body(const GeneralConfigForm& form);
};

#endif // GENERALCONFIGXML_H
