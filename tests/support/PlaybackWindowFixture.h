// The playback window of a control logged in to a simulated recorder of its
// own (the test's profile), open once the playback side knows every channel
// of the recorder. The local folders, and so the playback side's capture and
// download folders, lie in a folder of the fixture's, new for each fixture.
#ifndef PLAYBACKWINDOWFIXTURE_H
#define PLAYBACKWINDOWFIXTURE_H

#include "tests/support/PlaybackTestSupport.h"
#include "tests/support/SimProfileFile.h"
#include "tests/support/SimTestSupport.h"

#include "app/Coravel.h"
#include "common/AppSettings.h"
#include "playback/CRecordPlayBack.h"
#include "playback/DeviceTree.h"
#include "playback/MySortFilterProxyModel.h"
#include "playback/RecordWnd.h"
#include "playback/device/Global.h"
#include "playback/device/VexanetTask.h"

#include <QStandardItem>
#include <QTemporaryDir>
#include <QtTest>

// The playback side's channel of a 0-based index, or null.
inline PlayerDevicePtr channel(int index)
{
    const std::string id = VexanetTask::makeChannelId(AppSettings::deviceId().toStdString(), index);
    return Global::instance()->findDevice(id.c_str());
}

class PlaybackWindowFixture {
public:
    static constexpr int kStartWait = 15000;

    PlaybackWindowFixture() { m_folders = dir.isValid() && useLocalFoldersIn(dir); }
    ~PlaybackWindowFixture()
    {
        delete control;
        AppSettings::setFile(QString());
    }
    PlaybackWindowFixture(const PlaybackWindowFixture&) = delete;
    PlaybackWindowFixture& operator=(const PlaybackWindowFixture&) = delete;

    // Logs in with the profile and opens the window.
    void start(const QByteArray& profile, const QString& user = AppSettings::defaultUser(),
               const QString& password = AppSettings::defaultPassword())
    {
        QVERIFY(m_folders);
        QVERIFY(m_profile.write(profile));
        control = new Coravel;
        control->resize(1100, 760);
        control->show();
        control->InitCoravel(QStringLiteral("http://") + AppSettings::defaultRecorderIp());
        control->LoginCoravel(user, password);
        QTRY_VERIFY_WITH_TIMEOUT(control->isLoggedIn(), kStartWait);
        QTRY_VERIFY_WITH_TIMEOUT(everyChannelKnown(), kStartWait);
        control->onTabClicked(Coravel::kTabPlayback);
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    RecordWnd* window() const { return control->playbackTab()->window(); }
    // The device's row of the window's tree as shown through its filter;
    // invalid while it is not listed or filtered out.
    QModelIndex nodeOf(const PlayerDevicePtr& dev) const
    {
        DeviceTree* tree = window()->deviceTree();
        QStandardItem* item = dev ? tree->findItemById(dev->id.c_str()) : nullptr;
        return item ? tree->proxy()->mapFromSource(item->index()) : QModelIndex();
    }

    QTemporaryDir dir;
    Coravel* control = nullptr;

private:
    static bool everyChannelKnown()
    {
        const DeviceRecord* nvr = findRecord(AppSettings::defaultRecorderIp());
        return nvr && nvr->channelCount > 0 && channel(nvr->channelCount - 1);
    }

    SimProfileFile m_profile;
    bool m_folders = false;
};

#endif // PLAYBACKWINDOWFIXTURE_H
