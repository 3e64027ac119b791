// A control with its pages built and the recorder registered under a known
// login handle, without a library login: the test plays the library and
// posts the statuses and replies itself.
#ifndef CONTROLFIXTURE_H
#define CONTROLFIXTURE_H

#include "app/Coravel.h"
#include "common/AppSettings.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "tests/support/ControlTestSupport.h"

class ControlFixture {
public:
    static constexpr int kHandle = 77;

    explicit ControlFixture(const QString& user = QStringLiteral("admin"),
                            const QString& password = AppSettings::defaultPassword(),
                            const QSize& size = QSize(1200, 700))
    {
        control = new Coravel;
        control->resize(size);
        control->InitCoravel(QStringLiteral("http://192.168.1.88/"));
        control->setLanguage(1); // the tests read the English source texts
        // Never started (no init): no library callback posts anything.
        DeviceManager::setInstance(new DeviceManager(control));
        control->buildPages();
        control->relayout();
        DeviceRecord src;
        src.kind = 1;
        copyField(src.address, "192.168.1.88");
        copyField(src.user, user.toUtf8().constData());
        copyField(src.password, password.toUtf8().constData());
        registry()->addDevice(&src, &nvr);
        nvr->loginHandle = kHandle;
        control->show();
    }
    ~ControlFixture() { delete control; }
    ControlFixture(const ControlFixture&) = delete;
    ControlFixture& operator=(const ControlFixture&) = delete;

    static DeviceRegistry* registry()
    {
        return DeviceManager::instance() ? DeviceManager::instance()->registry() : nullptr;
    }
    DeviceRecord* channel(int n) const
    {
        DeviceRecord* rec = nullptr;
        if (registry())
            registry()->findDevice(QStringLiteral("192.168.1.88_%1").arg(n), &rec);
        return rec;
    }
    void status(int code, const char* text = nullptr)
    {
        postStatus(control, kHandle, code, text);
        deliver(control);
    }
    void reply(int code, int result = 0, const char* text = nullptr)
    {
        postReply(control, kHandle, replyType(code, result), text);
        deliver(control);
    }
    void loginSucceeds()
    {
        status(4);
        recorder.clear();
    }

    RequestRecorder recorder;
    Coravel* control = nullptr;
    DeviceRecord* nvr = nullptr;
};

#endif // CONTROLFIXTURE_H
