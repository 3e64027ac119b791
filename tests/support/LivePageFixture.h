// The live page of a control logged in to a simulated recorder of its own
// (an optional profile shapes it), ready once the recorder's channels, their
// states and the first channel list have arrived. Statuses and replies the
// test makes up go out under the recorder's real login handle.
#ifndef LIVEPAGEFIXTURE_H
#define LIVEPAGEFIXTURE_H

#include "app/Coravel.h"
#include "common/AppFolder.h"
#include "common/AppSettings.h"
#include "device/DeviceEventInfo.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "liveview/MainView.h"
#include "liveview/MainviewDeviceList.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoForm.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/SimProfileFile.h"

#include <QIcon>
#include <QStandardItem>
#include <QTest>
#include <QTreeView>

// The channels the first count tiles of a grid play ("-" for an idle tile).
inline QString playingChannels(MainviewVideoWidget* grid, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) {
        VideoForm* t = grid->getTile(i);
        // A tile counts as idle when it is missing, not playing or without a device, so three
        // tiles with channels 1 and 3 in the outer two give "1 - 3".
        out << (t && t->isPlaying() && t->getDevice() ? QString::number(t->getDevice()->channelNumber)
                                                      : QStringLiteral("-"));
    }
    return out.join(QLatin1Char(' '));
}

// The constructor logs in and waits, and its outcome is left in ready rather than reported, so a
// test checks ready before it uses nvr or the helpers that read it.
class LivePageFixture {
public:
    // Upper limit in milliseconds; the wait ends as soon as its condition holds.
    static constexpr int kWait = 15000;

    // language: 1 English (the tests read the source texts), 0 Chinese.
    explicit LivePageFixture(const QByteArray& profile = QByteArray(),
                             const QSize& size = QSize(1200, 700), int language = 1)
    {
        const bool written = m_profile.write(profile);
        control = new Coravel;
        control->resize(size);
        // Installed before the login, so that no early reply or state passes uncounted.
        control->installEventFilter(&m_replies);
        control->InitCoravel(QStringLiteral("http://192.168.1.88/"));
        control->setLanguage(language);
        control->show();
        control->LoginCoravel(QStringLiteral("admin"), AppSettings::defaultPassword());
        nvr = record(QStringLiteral("192.168.1.88"));
        // A failed profile write or a missing recorder record makes this false at once, without
        // the wait.
        ready = written && nvr && QTest::qWaitFor(
                           [this] {
                               return control->isLoggedIn() && nvr->channelCount > 0
                                   && channel(nvr->channelCount) && m_replies.channelLists > 0
                                   && m_replies.states > 0;
                           },
                           kWait);
    }
    // The control goes first, while the event filter and the profile member still exist, as
    // members are destroyed after this body.
    ~LivePageFixture() { delete control; }
    LivePageFixture(const LivePageFixture&) = delete;
    LivePageFixture& operator=(const LivePageFixture&) = delete;

    static DeviceRecord* record(const QString& key)
    {
        DeviceRecord* rec = nullptr;
        if (DeviceManager* layer = DeviceManager::instance())
            layer->registry()->findDevice(key, &rec);
        return rec;
    }
    DeviceRecord* channel(int n) const { return record(QStringLiteral("192.168.1.88_%1").arg(n)); }

    // Delivered before returning, so the test can check the effect on the next line. Other events
    // already posted to the control are delivered too. Needs a non-null nvr.
    void status(int code, const char* text = nullptr)
    {
        postStatus(control, nvr->loginHandle, code, text);
        deliver(control);
    }
    // The result travels in the top byte above the 24-bit code: code 3803 with result -1 is posted
    // as type 0xFF000EDB.
    void reply(int code, int result = 0, const char* text = nullptr)
    {
        postReply(control, nvr->loginHandle, replyType(code, result), text);
        deliver(control);
    }

    MainView* page() const { return control->mainView(); }
    MainviewDeviceList* list() const { return page()->deviceList(); }
    MainviewVideoWidget* grid() const { return page()->videoWidget(); }
    QTreeView* tree() const { return list()->findChild<QTreeView*>(QStringLiteral("m_treeDevlist")); }
    QStandardItem* recorderItem() const { return list()->itemOf(QStringLiteral("192.168.1.88")); }
    QStandardItem* item(int n) const
    {
        return list()->itemOf(QStringLiteral("192.168.1.88_%1").arg(n));
    }

    QString tiles(int count, MainviewVideoWidget* g = nullptr) const
    {
        return playingChannels(g ? g : grid(), count);
    }

    // Whether a tree row shows the picture of an image file.
    static bool shows(const QStandardItem* item, const char* file)
    {
        if (!item)
            return false;
        // Both icons are drawn at one size and in one pixel format, so that the comparison is of
        // pixels and not of icon objects.
        const QSize size(16, 16);
        auto image = [&](const QIcon& icon) {
            return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        const QImage shown = image(item->icon());
        // Two null images compare equal, so without the null check a row with no icon would match
        // a file that fails to load.
        return !shown.isNull() && shown == image(QIcon(imagePath(QString::fromLatin1(file))));
    }

    Coravel* control = nullptr;
    DeviceRecord* nvr = nullptr;
    bool ready = false;

private:
    // Counts the channel lists and channel states that reach the control.
    class ReplyWatch : public QObject {
    public:
        int channelLists = 0;
        int states = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Type(KorvanaEvent::DeviceStatus)) {
                auto* info = reinterpret_cast<const STATUS_EVENT_INFO*>(
                    static_cast<KorvanaEvent*>(event)->param1());
                // Counted whatever login handle the status carries.
                if (info && info->status == 51)
                    ++states;
            } else if (event->type() == QEvent::Type(KorvanaEvent::DeviceReply)) {
                auto* info = reinterpret_cast<const AUX_RESPONSE_INFO*>(
                    static_cast<KorvanaEvent*>(event)->param1());
                // The mask drops the result byte, so a channel list reply counts even when its
                // result is not 0.
                if (info && (info->type & 0xFFFFFF) == 3803)
                    ++channelLists;
            }
            // The event goes on to the control, which handles it after the count.
            return false;
        }
    };

    SimProfileFile m_profile;
    ReplyWatch m_replies;
};

#endif // LIVEPAGEFIXTURE_H
