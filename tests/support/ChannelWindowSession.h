// The channel management window of a control logged in to a simulated
// recorder of its own, opened from its tab as a user opens it. The
// window's timers run on a clock the test moves; the recorder answers in
// real time.
#ifndef CHANNELWINDOWSESSION_H
#define CHANNELWINDOWSESSION_H

#include "tests/support/LivePageFixture.h"

#include "channels/MainChannelManageWidget.h"
#include "common/ManualTimerClock.h"
#include "common/SeamTimer.h"
#include "config/PasswordWarningDlg.h"

#include <QStandardItemModel>
#include <QTableWidget>

#include <functional>

struct ChannelWindowSession {
    explicit ChannelWindowSession(const QByteArray& profile, const QSize& size = QSize(1200, 700),
                                  int language = 1)
        : f(profile, size, language)
    {
    }

    // The tool bar's tab opens the window (and starts its search); false
    // without a login.
    bool openFromTab()
    {
        if (!f.ready)
            return false;
        w = f.grid()->channelManageWidget();
        f.control->passwordWarning()->hide();
        f.control->onTabClicked(Coravel::kTabVideoManage);
        return true;
    }
    // On to the end of the search: its window, then the quiet checks until
    // one sees no new hit.
    void endSearch()
    {
        clock.advance(MainChannelManageWidget::kSearchWindowMs);
        while (w->searchFinishTimer()->isActive())
            clock.advance(MainChannelManageWidget::kSearchQuietMs);
        QCoreApplication::processEvents(); // the tables lay out their rows
    }
    QTableWidget* added() const { return w->findChild<QTableWidget*>(QStringLiteral("m_AddDevTableWidget")); }
    QString cell(int row, int column) const
    {
        QTableWidgetItem* item = added()->item(row, column);
        return item ? item->text() : QString();
    }
    int searchedRow(const QString& ip) const
    {
        for (int r = 0; r < w->searchModel()->rowCount(); ++r)
            if (w->searchModel()->item(r, 0)->text() == ip)
                return r;
        return -1;
    }
    // The next refresh of the channel list, and a wait for what it shows.
    bool refreshUntil(const std::function<bool()>& shown)
    {
        clock.advance(MainChannelManageWidget::kListRefreshMs);
        return QTest::qWaitFor(shown, LivePageFixture::kWait);
    }

    ManualTimerClock clock; // before the control, whose timers take it
    LivePageFixture f;
    MainChannelManageWidget* w = nullptr;
};

#endif // CHANNELWINDOWSESSION_H
