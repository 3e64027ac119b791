/*
 * Gives the configuration pages their way to the window's recorder and message box, and the checks
 * that come before a write.
 */
#include "config/QSysCnfPage.h"

#include "common/QCoravelMessageBox.h"
#include "config/CNVRConfig.h"
#include "device/DeviceRecord.h"

QSysCnfPage::QSysCnfPage(int pageId, CNVRConfig* window)
    : QWidget(window), m_nPageId(pageId), m_pOwner(window)
{
}

QSysCnfPage::~QSysCnfPage() = default;

DeviceRecord* QSysCnfPage::windowDevice() const
{
    return m_pOwner ? m_pOwner->device() : nullptr;
}

void QSysCnfPage::initLayout() {}

bool QSysCnfPage::hasLoggedInDevice() const
{
    const DeviceRecord* nvr = windowDevice();
    return nvr && nvr->loginHandle > 0;
}

// Without a window or a message box the text is dropped and the caller is not told.
void QSysCnfPage::showHint(const QString& title, const QString& message)
{
    QCoravelMessageBox* box = m_pOwner ? m_pOwner->messageBox() : nullptr;
    if (!box)
        return;
    box->setTitle(title);
    box->setMessage(message);
    box->show();
}

bool QSysCnfPage::readyToWrite(const QString& title, const QString& loginFirst, const QString& notRead)
{
    // The login is tested first, so a page that is both logged out and unread asks for the login.
    if (!hasLoggedInDevice()) {
        showHint(title, loginFirst);
        return false;
    }
    if (!m_bSettingsRead) {
        showHint(title, notRead);
        return false;
    }
    return true;
}
