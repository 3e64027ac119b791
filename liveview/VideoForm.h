#ifndef VIDEOFORM_H
#define VIDEOFORM_H

#include "liveview/OpenglRender.h"

#include <QList>
#include <QString>

#include <QDate>

#include <functional>

struct DeviceRecord;
struct StreamSlot;
struct SYSCNF_LOCAL_CONFIG_INFO;
class LiveControl;
class MainView;
class MainviewDeviceList;
class MainviewVideoWidget;
class QAction;
class QCoravelMessageBox;
class QMenu;
class VideoFormConsole;
class VideoRecordStatus;

// One tile of the live grid: a renderer that shows one stream of one device
// record, with a right-click menu, a hover strip of buttons (record,
// snapshot, sound, close) and a strip of status icons while it records or
// plays sound. A paused tile keeps its record and stream, so that the grid
// can play it again.
class VideoForm : public OpenglRender {
    Q_OBJECT
public:
    VideoForm(MainviewVideoWidget* grid, int index);
    ~VideoForm() override;

    int play(DeviceRecord* dev, int stream);
    // The stream of a playing tile started again, as play starts it, but
    // without the PTZ panel's queries: the panel follows the selected tile.
    int restartStream();
    int stop();
    int pause();
    int switchStream(int stream);
    int swapWith(VideoForm* target);
    int closeSound();
    void setSoundOn(bool on);
    void layoutConsole();

    int toggleRecord();
    int toggleSound();
    int capture();
    int toggleStream();
    // The library ended the shown stream's recording (its writing failed):
    // the mark goes off as at a stop, and the tile says it failed.
    void onRecordingFailed();
    // The library closed the file of a recording with that live handle:
    // true when this tile stopped it, which then says how it ended.
    bool onRecordingSaved(int realHandle, int result);
    // The tile goes (its full-screen grid closes) while results of its
    // recordings are still to come or shown: `next` tells them instead.
    void handResultsTo(VideoForm* next);

    DeviceRecord* getDevice() const { return m_device; }
    int getStream() const { return m_stream; }
    bool getSoundOn() const { return m_soundOn; }
    bool isSoundOn() const { return m_soundOn; }
    bool isPlaying() const { return m_playing; }
    int getIndex() const { return m_tileIndex; }
    void setDevice(DeviceRecord* dev) { m_device = dev; }
    void setPlaying(bool playing) { m_playing = playing; }
    void setStreamIndex(int stream) { m_stream = stream; }

    // The folders a recording or a snapshot of the record goes into, from
    // the local settings (safe names below the chosen folder).
    static QString recordFolder(const DeviceRecord* dev, const SYSCNF_LOCAL_CONFIG_INFO& config,
                                const QDate& day);
    static QString snapshotFolder(const DeviceRecord* dev, const SYSCNF_LOCAL_CONFIG_INFO& config);

    // The local settings of the control the widget belongs to (all zero
    // before its pages are built).
    static void localConfigOf(const QObject* widget, SYSCNF_LOCAL_CONFIG_INFO* out);

    // The day a recording's folder is named after; empty restores the
    // system's date.
    using DateSource = std::function<QDate()>;
    static void setDateSource(DateSource source);

    QMenu* menu() const { return m_menu; }
    QAction* streamAction() const { return m_actStream; }
    QAction* recordAction() const { return m_actRecord; }
    QAction* voiceAction() const { return m_actVoice; }
    VideoFormConsole* console() const { return m_console; }
    VideoRecordStatus* recordStatus() const { return m_status; }
    QCoravelMessageBox* messageBox() const { return m_msgBox; }

public slots:
    void onMenuChannel();
    void onNVRConfig();
    void onStop();
    void onStream();
    void onRecord();
    void onVoice();
    void onSnap();
    void onTalk();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void startStream(DeviceRecord* dev, int stream);
    int halt(bool forget);
    // Ends a running recording of the shown stream; true when it ended,
    // with the library's result of the stop in `result`. The stop returns
    // at once: the tile tells a recording that did not end whole once its
    // file is closed, and with sayPath one that did as well.
    bool endRecording(bool sayPath = false, int* result = nullptr);
    // The record menu's start into the folder made for it, and its stop.
    int beginRecording(const QString& folder);
    int finishRecording();
    // The status strip of a tile that records: the record icon, with the
    // sound icon at its left while sound is on.
    void showRecordMark();
    // The record entry and the status strip of a tile that no longer records.
    void clearRecordMark();
    StreamSlot* slot() const;
    MainView* page() const;
    // The recorder's own record (the control's address).
    DeviceRecord* recorder() const;
    MainviewDeviceList* deviceList() const;
    void refreshIcon();
    // Every text of the tile's box, hints too: one that comes while the box
    // shows is added under it, so that none hides a result still shown.
    void showResult(const QString& text);
    void showStatusAt(int height);

    int m_tileIndex;
    MainviewVideoWidget* m_grid;
    DeviceRecord* m_device = nullptr;
    bool m_playing = false;
    int m_stream = 0;
    bool m_soundOn = false;

    VideoFormConsole* m_console = nullptr;
    VideoRecordStatus* m_status = nullptr;
    QCoravelMessageBox* m_msgBox = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_actChannel = nullptr;
    QAction* m_actStop = nullptr;
    QAction* m_actStream = nullptr;
    QAction* m_actRecord = nullptr;
    QAction* m_actCapture = nullptr;
    QAction* m_actTalk = nullptr;
    QAction* m_actVoice = nullptr;
    QAction* m_actConfig = nullptr;

    // Recordings stopped here whose files the library still closes.
    struct PendingSave {
        int realHandle;
        QString folder;
        bool sayPath;
    };
    QList<PendingSave> m_pendingSaves;
};

#endif // VIDEOFORM_H
