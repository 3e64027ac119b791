/*
 * Ties the page to the playback devices held by the Global and VexanetImpl singletons. relayout()
 * builds the one child window, and the calls that forward to it do nothing while m_window is null.
 * setDevice() needs only the singletons, so a recorder can be registered before the window exists.
 */
#include "playback/CRecordPlayBack.h"

#include "device/DeviceRecord.h"
#include "playback/RecordWnd.h"
#include "playback/device/Global.h"
#include "playback/device/VexanetImpl.h"

#include <QHBoxLayout>

CRecordPlayBack::CRecordPlayBack(QWidget* parent) : QWidget(parent, Qt::WindowFlags()) {}

CRecordPlayBack::~CRecordPlayBack() = default;

void CRecordPlayBack::relayout()
{
    if (m_window)
        return;
    if (std::shared_ptr<Global> global = Global::instance())
        global->init();
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setGeometry(geometry());
    setLayout(layout);
    m_window = new RecordWnd(this);
    layout->addWidget(m_window, 0);
}

// An earlier login of the same recorder: its device goes, and with it its
// channels; the shared login is dropped without a logout.
void CRecordPlayBack::dropRecorder(const char* deviceId)
{
    std::shared_ptr<Global> global = Global::instance();
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    PlayerDevicePtr old = global ? global->findDevice(deviceId) : PlayerDevicePtr();
    if (!old || !impl)
        return;
    // The local pointer keeps the device alive through all four steps, even once Global has let go
    // of it.
    old->closeReplay();
    old->clearRender();
    impl->detachLogin(old);
    global->removeDevice(old);
}

void CRecordPlayBack::setDevice(DeviceRecord* rec)
{
    std::shared_ptr<Global> global = Global::instance();
    std::shared_ptr<VexanetImpl> impl = VexanetImpl::instance();
    if (!rec || !global || !impl)
        return;
    // This has to run before the new device is added: it searches by id and would otherwise find
    // and remove the new one.
    dropRecorder(rec->deviceId);
    PlayerDevicePtr dev = PlayerDevice::create();
    dev->id = rec->deviceId;
    dev->kind = int32_t(rec->kind);
    dev->recordName = rec->name;
    copyField(dev->block.serial, rec->deviceId);
    copyField(dev->block.address, rec->address);
    copyField(dev->block.user, rec->user);
    copyField(dev->block.password, rec->password);
    dev->block.loginPort = rec->devicePort;
    dev->block.mediaPort = rec->rtspPort;
    // The device is looked up again below, so that the login goes to the object Global holds under
    // this id.
    global->addOrUpdateDevice(dev, true);
    // No second login of the recorder: the live side's is used.
    impl->attachLogin(rec->loginHandle, global->findDevice(rec->deviceId));
    if (m_window)
        m_window->expandDeviceTree();
}

void CRecordPlayBack::shutdown(DeviceRecord* nvr)
{
    if (!m_window)
        return;
    if (nvr)
        dropRecorder(nvr->deviceId);
    m_window->shutdown();
    // Later forwarding calls, and a second shutdown(), then return at their null check.
    m_window = nullptr;
}

int CRecordPlayBack::setLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* info)
{
    std::shared_ptr<Global> global = Global::instance();
    // The result is -1 both without a Global and when it turns the settings down.
    return global && global->setSettings(info) ? 0 : -1;
}

void CRecordPlayBack::resetPlayback()
{
    if (m_window)
        m_window->resetPlayback();
}

void CRecordPlayBack::repaintRenders()
{
    if (m_window)
        m_window->repaintRenders();
}

void CRecordPlayBack::releaseDevice(const char* devId)
{
    if (m_window)
        m_window->releaseDevice(devId);
}
