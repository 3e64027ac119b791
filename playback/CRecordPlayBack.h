#ifndef CRECORDPLAYBACK_H
#define CRECORDPLAYBACK_H

#include <QWidget>

struct DeviceRecord;
struct SYSCNF_LOCAL_CONFIG_INFO;
class RecordWnd;

// The page behind the "Playback" tab and the control's door to the
// playback side: it fills itself with the playback window on its first
// layout, registers the logged-in recorder as a playback device that uses
// the live side's login, and passes the control's requests on.
class CRecordPlayBack : public QWidget {
    Q_OBJECT
public:
    explicit CRecordPlayBack(QWidget* parent);
    ~CRecordPlayBack() override;

    void relayout();
    void setDevice(DeviceRecord* rec);
    void shutdown(DeviceRecord* nvr);
    int setLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* info);
    void resetPlayback();
    void repaintRenders();
    void releaseDevice(const char* devId);

    RecordWnd* window() const { return m_window; }

private:
    void dropRecorder(const char* deviceId);

    RecordWnd* m_window = nullptr; // a child; deleted with the page
};

#endif // CRECORDPLAYBACK_H
