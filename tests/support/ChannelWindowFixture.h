// The channel management window of a control whose recorder the test plays
// (no library login): the window's timers run on a clock the test moves,
// its requests and pauses are recorded, and hits and channel lists are made
// up by the test.
#ifndef CHANNELWINDOWFIXTURE_H
#define CHANNELWINDOWFIXTURE_H

#include "channels/MainChannelManageWidget.h"
#include "common/SeamTimer.h"
#include "common/ManualTimerClock.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"
#include "tests/support/ControlFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>

// One search hit as the recorder sends it.
inline QByteArray searchHit(const QByteArray& ip, const QByteArray& protocol = "VXP", int port = 8091,
                            const QByteArray& hexName = "", const QByteArray& user = "admin",
                            const QByteArray& password = "123456", const QByteArray& version = "V1.0")
{
    return "<IPCINFO\r\nProtocol=\"" + protocol + "\"\r\nIPAddress=\"" + ip + "\"\r\nSN=\"SN-" + ip
        + "\"\r\nOsdName=\"" + hexName + "\"\r\nUsername=\"" + user + "\"\r\nPassword=\"" + password
        + "\"\r\nCtrlPort=\"" + QByteArray::number(port) + "\"\r\nMacAddress=\"00:11\"\r\n"
          "Netmask=\"255.255.255.0\"\r\nGateway=\"192.168.1.1\"\r\nDNS1=\"8.8.8.8\"\r\nDNS2=\"\"\r\n"
          "IpcVer=\""
        + version + "\"\r\n/>";
}

// One ChannelInfo element of a channel list.
inline QByteArray channelInfo(int channelId, const QByteArray& ip, const QByteArray& protocol = "ONVIF",
                              int status = 2, const QByteArray& user = "admin",
                              const QByteArray& password = "123456", int port = 80,
                              const QByteArray& hexName = "")
{
    return "<ChannelInfo\r\nChannelId=\"" + QByteArray::number(channelId) + "\"\r\nIpAddr=\"" + ip
        + "\"\r\nProtocol=\"" + protocol + "\"\r\nChannnelName=\"" + hexName + "\"\r\nStatus=\""
        + QByteArray::number(status) + "\"\r\nUsername=\"" + user + "\"\r\nPassword=\"" + password
        + "\"\r\nCtrlPort=\"" + QByteArray::number(port) + "\"\r\n/>\r\n";
}

class ChannelWindowFixture {
public:
    explicit ChannelWindowFixture(int channels = 4)
    {
        f.loginSucceeds();
        f.status(50, QByteArray::number(channels).constData());
        f.status(51, QByteArray(channels, '1').constData());
        copyField(f.nvr->netmask, "255.255.255.0");
        copyField(f.nvr->gateway, "192.168.1.1");
        window = f.control->mainView()->videoWidget()->channelManageWidget();
        f.recorder.clear();
    }

    // Opened as the tool bar's tab does it.
    void open()
    {
        f.control->onTabClicked(Coravel::kTabVideoManage);
        f.recorder.clear();
    }
    int hit(const QByteArray& xml) { return window->onSearchReply(ControlFixture::kHandle, xml.constData()); }
    int list(const QByteArray& xml)
    {
        return window->onChannelListReply(ControlFixture::kHandle, xml.constData());
    }
    // On to the end of the search: its 10 seconds, then the quiet checks
    // until one sees no new hit.
    void endSearch()
    {
        clock.advance(MainChannelManageWidget::kSearchWindowMs);
        while (window->searchFinishTimer()->isActive())
            clock.advance(MainChannelManageWidget::kSearchQuietMs);
    }

    QTableWidget* added() const { return window->findChild<QTableWidget*>("m_AddDevTableWidget"); }
    QTableView* searched() const { return window->findChild<QTableView*>("m_SearchDevTableView"); }
    QCheckBox* box(const char* name) const { return window->findChild<QCheckBox*>(name); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
    QStandardItemModel* model() const { return window->searchModel(); }

    // The searched table's column, top to bottom.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r)
            out << model()->item(r, c)->text();
        return out;
    }
    QString cell(int row, int column) const
    {
        QTableWidgetItem* item = added()->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    bool checked(int row) const
    {
        QTableWidgetItem* item = added()->item(row, 0);
        return item && item->checkState() == Qt::Checked;
    }
    // The bodies of the set calls of a code, in order.
    QList<QByteArray> bodies(int code) const
    {
        QList<QByteArray> out;
        for (const RequestRecorder::Sent& s : f.recorder.sent)
            if (s.call == RequestRecorder::Set && s.code == code)
                out << s.body;
        return out;
    }

    ManualTimerClock clock;
    ControlFixture f;
    MainChannelManageWidget* window = nullptr;
};

#endif // CHANNELWINDOWFIXTURE_H
