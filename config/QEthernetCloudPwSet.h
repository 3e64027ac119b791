#ifndef QETHERNETCLOUDPWSET_H
#define QETHERNETCLOUDPWSET_H

#include "common/DropShadowWidget.h"

// The recorder's cloud password dialog, held by the network page and opened
// from it. Reply 2515 reaches it through the configuration window's
// dispatcher whether it is open or not; its form, its reader of the reply
// and its write come with the dialog itself.
class QEthernetCloudPwSet : public DropShadowWidget {
    Q_OBJECT
public:
    explicit QEthernetCloudPwSet(QWidget* parent);
    ~QEthernetCloudPwSet() override;

    // Reply 2515; the text stays the caller's.
    void parseConfigXml(const char* xml);
};

#endif // QETHERNETCLOUDPWSET_H
