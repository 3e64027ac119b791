#ifndef RECORDWND_H
#define RECORDWND_H

#include "playback/device/ArchiveRecord.h"
#include "playback/device/PlaybackReceiver.h"
#include "playback/device/PlayerDevice.h"

#include <QDate>
#include <QModelIndex>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class DeviceTree;
class MyCalendar;
class QComboBox;
class QCoravelMessageBox;
class QDateTimeEdit;
class QHBoxLayout;
class QLabel;
class QMouseEvent;
class QPushButton;
class QTimer;
class QToolBox;
class SeamTimer;
class TimeLine;
class VideoWidget;
class VideoWnd;

// The remote-playback window: the device tree, the calendar and the
// download controls on the left; the grid of replay cells, the transport
// bar, the time line and the record-type switches on the right. It gets
// the playback side's re-posted events and Global's device signals, and
// turns replies into messages, record lists and replays.
class RecordWnd : public QWidget, public PlaybackReceiver {
    Q_OBJECT
public:
    static constexpr int kCellCount = 4;
    static constexpr int kRepaintMs = 20;

    explicit RecordWnd(QWidget* parent);
    ~RecordWnd() override;

    void resetPlayback();
    void shutdown();
    void repaintRenders();
    void expandDeviceTree();
    void releaseDevice(const char* devId);
    void releaseDevice(PlayerDevicePtr dev) override;
    int onAuxResult(int result, int loginId, int type, const char* text);
    QString elidedText(QString text, int width);

    void queryRecords();
    void updateCalendarMonth(int year, int month);
    void onDayRecords(int result, int loginId, const char* text);
    void onRecordFiles(int result, int loginId, const char* text);
    void onMonthRecords(const char* text);

    int startReplay(int renderIndex, ArchiveRecordPtr record, int64_t time);
    void stopReplay(PlayerDevicePtr dev);
    int onStatusResult(long loginId, long status, const char* text);
    int onReplayEnd(const char* devId);
    int onLocalRecordsReady(const char* devId);

    void setFullScreen(bool on);
    bool isFullScreenMode() const { return m_fullScreen; }

    // What the window shows and holds, for its neighbours and tests.
    VideoWnd* grid() const { return m_grid; }
    VideoWnd* fullScreenGrid() const { return m_fullGrid; }
    DeviceTree* deviceTree() const { return m_deviceTree; }
    MyCalendar* calendar() const { return m_calendar; }
    TimeLine* timeLine() const { return m_timeLine; }
    QCoravelMessageBox* messageBox() const { return m_messageBox; }
    QLabel* currentDeviceLabel() const { return m_lblCurrentDevice; }
    PlayerDevicePtr currentDevice() const { return m_currentDevice; }
    PlayerDevicePtr treeDevice() const { return m_treeDevice; }
    const std::string& selectedDeviceId() const { return m_selectedDeviceId; }
    int selectedCell() const { return m_selectedCell; }
    bool isMonthQueryPending() const { return m_monthQueryPending; }
    PlayerDevicePtr downloadDevice() const { return m_downloadDevice; }
    QLabel* backupLabel() const { return m_lblBackup; }
    QLabel* progressLabel() const { return m_lblProgress; }
    QDateTimeEdit* startTimeEdit() const { return m_startTimeEdit; }
    QDateTimeEdit* endTimeEdit() const { return m_endTimeEdit; }
    QTimer* stallTimer() const { return m_stallTimer; }
    SeamTimer* repaintTimer() const { return m_repaintTimer; }
    const QString& currentFilePath() const { return m_currentFilePath; }
    int64_t downloadPosition() const { return m_downloadPos; }

    // The modal question before a download stops a replay; tests replace
    // it. An empty hook restores the message box's own.
    using Question = std::function<bool(const QString& title, const QString& text)>;
    static void setQuestionHook(Question hook);

    QObject* eventTarget() override { return this; }
    void emitDevDataChange() override { emit devDataChange(); }
    void emitDevDataChange(PlayerDevicePtr oldDev, PlayerDevicePtr dev) override { emit devDataChange(oldDev, dev); }
    void emitDevStatusChange() override { emit devStatusChange(); }
    void emitDevStatusChange(const char* id) override { emit devStatusChange(id); }

signals:
    void devDataChange();
    void devDataChange(PlayerDevicePtr old_dev, PlayerDevicePtr dev);
    void devStatusChange();
    void devStatusChange(const char* id);
    void updateRenders();
    void statusEvent(long lUser, long nStateCode, char* pResponse, void* pUser);
    void devGroupChange();

public slots:
    void showUp();
    void onDeviceItemClicked(QModelIndex index);

private slots:
    void onConnected();
    void onReadyRead();

public slots: // reached by the grid's cells
    void onRenderChecked();
    void onRenderCustomContextMenuRequested(QPoint pos);
    void onRenderTimeout(int index);
    void onRenderMousePress(QMouseEvent* e);
    void onRenderFullScreen(bool);
    void onRenderMouseDoubleClick();
    void onCaptured(char* path, int width, int height, char* data, int size);

private slots:
    void onUpdateSurface();
    void onRepaintTick();
    void onBtnDeviceFilter(bool);
    void onLeftBoxCurrentChanged(int index);
    void onTxtFilterChanged(QString text);
    void onBtnQueryClicked(bool);
    void onTimeLineRecordSelected(ArchiveRecordPtr record, int index, int64_t time);
    void onBtnPlayClicked(bool checked);
    void onBtnStopClicked(bool);
    void onBtnFrameSkipClicked(bool);
    void onBtnPrevClicked(bool);
    void onBtnNextClicked(bool);
    void onBtnSlowClicked(bool);
    void onBtnFastClicked(bool);
    void onBtnCaptureClicked(bool);
    void onBtnFullScreenClicked(bool);
    void onBtnVolumeClicked(bool);
    void onVolumeChanged(int value);
    void onVolumeEnable(bool enable);
    void onUpdatePlayButtons();
    void onCalendarClicked(QDate dt);
    void onCalendarSelectionChanged();
    void onCalendarCurrentPageChanged(int year, int month);
    void onCbxSourceIndexChanged(int index);
    void onBtnStartDownoadClicked(bool);
    void onBtnEndDownoadClicked(bool);
    void onBtnOrdinaryClicked(bool checked);
    void onBtnMoveClicked(bool checked);
    void onBtnAlarmClicked(bool checked);
    void onBtnOutOfBoundsClicked(bool checked);
    void onBtnAreaClicked(bool checked);
    void onBtnVehicleShapeClicked(bool checked);
    void onBtnHumanShapeClicked(bool checked);
    void onBtnLicensePlateClicked(bool checked);
    void onBtnHumanFaceClicked(bool checked);
    void onBtnAnimalClicked(bool checked);
    void onBtnHighParabolaClicked(bool checked);
    void onActStop();
    void onActCapture();
    void onActFullMode();
    void onActStandardMode();
    void onOpenDirectory();
    void onStartDownloadTimeout();

protected:
    void timerEvent(QTimerEvent* e) override;
    void customEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void init();
    void buildUi();
    void buildLeftPanel(QHBoxLayout* top);
    void buildQueryLists();
    void buildRightColumn(QHBoxLayout* top);
    QPushButton* addButton(QLayout* box, const char* name, const QString& tip, bool checkable = false);
    // A result: added under what the box shows, so that none hides another.
    void showMessage(const QString& title, const QString& text);
    void showDeviceLabel(const PlayerDevice& dev);
    QPushButton* button(const char* name) const;
    void setButtonsEnabled(std::initializer_list<const char*> names, bool on);
    void setPlayChecked(bool on);
    void recordTypeClicked(const char* name, bool RecordFilters::*flag, bool checked);
    void stopDeviceOfLogin(int loginId);
    PlayerDevicePtr selectedDevice() const;
    PlayerDevicePtr dayResultDevice(int loginId, const char* text) const;
    VideoWidget* cellOf(const PlayerDevicePtr& dev) const;
    void applySpeed(const PlayerDevicePtr& dev, int command);
    void reopenReplay(const PlayerDevicePtr& dev, ArchiveRecordPtr record, int64_t time);
    void followChannelRecord(const PlayerDevicePtr& dev, int64_t time);

    // The download of recordings (RecordWndDownload.cpp).
    bool onDownloadStatus(long loginId, long status, const char* text);
    void onDownloadReply(int result);
    void onDownloadProgress(const char* xml);
    QString downloadFolder(const PlayerDevice& dev) const;
    bool makeDownloadFolder(const QString& folder);
    bool callDownload(const QString& folder, int64_t startMs);
    // The stalled files that the restart from startMs will hold whole.
    void markCoveredParts(int64_t startMs);
    bool waitsForCover() const;
    void dropDownloadDevice();
    bool stopDownload();
    bool cutDownload();
    void onDownloadDone();
    struct KeptFiles {
        int files = 0;
        bool whole = true;
    };
    KeptFiles keepDownloadFiles();
    // Ended whole: the covered files go, the others get their final names.
    KeptFiles keepWholeDownload();
    // When a download that ended well says so.
    enum class SaySuccess {
        Always,            // at its last position, under whatever the box shows
        OfSeveralFilesOnly // at its end: said only of a restarted download
    };
    bool finishDownload(SaySuccess say);
    // Ended by the user's End: the files keep their video under their final
    // names, or all their part names while a covered one waits.
    void keepEndedDownload();
    // Its position reached the end: whole, said as a success of several files.
    void keepReachedDownload();
    QString downloadSuccessText(int files) const;
    // Where a restarted download's video is.
    QString restartedText(int files) const;

    // Capture (RecordWndCapture.cpp).
    void captureToFile(const PlayerDevicePtr& dev);

    // Full screen (RecordWndView.cpp).
    void enterFullScreen();
    void leaveFullScreen();

    int m_treeTimerId = 0;
    SeamTimer* m_repaintTimer = nullptr;
    QToolBox* m_leftBox = nullptr;
    MyCalendar* m_calendar = nullptr;
    QLabel* m_lblCurrentDevice = nullptr;
    QComboBox* m_cbxSource = nullptr;
    QComboBox* m_cbxRecordType = nullptr;
    QComboBox* m_cbxMedia = nullptr;
    QComboBox* m_cbxStream = nullptr;
    DeviceTree* m_deviceTree = nullptr;
    TimeLine* m_timeLine = nullptr;
    int m_selectedCell = 0;
    int64_t m_lastCursorTime = 0;
    std::string m_selectedDeviceId;
    PlayerDevicePtr m_currentDevice;
    PlayerDevicePtr m_treeDevice;
    PlayerDevicePtr m_menuDevice;
    VideoWnd* m_grid = nullptr;
    QDateTimeEdit* m_startTimeEdit = nullptr;
    QDateTimeEdit* m_endTimeEdit = nullptr;
    QLabel* m_lblBackup = nullptr;
    QLabel* m_lblProgress = nullptr;
    bool m_monthQueryPending = true;
    QCoravelMessageBox* m_messageBox = nullptr;
    VideoWnd* m_fullGrid = nullptr;
    bool m_fullScreen = false;
    PlayerDevicePtr m_downloadDevice;
    QTimer* m_stallTimer = nullptr;
    int64_t m_downloadStart = 0;
    int64_t m_downloadEnd = 0;
    int64_t m_downloadPos = 0;
    int64_t m_lastSeenPos = 0;
    QString m_currentFilePath;
    // The running download's part files, the stalled ones first, each with
    // the time it starts at.
    struct PartFile {
        QString path;
        int64_t startMs;
        // A restart from no later than its start will hold it; until the
        // download ends whole it may be the only copy of its end.
        bool covered = false;
    };
    QList<PartFile> m_partFiles;
    QString m_lastRestartText;
    bool m_reopening = false; // between the close and the open of a replay
};

#endif // RECORDWND_H
