#ifndef CRECORDPLAYBACK_H
#define CRECORDPLAYBACK_H

#include <QWidget>

struct DeviceRecord;
struct SYSCNF_LOCAL_CONFIG_INFO;

// The page behind the "Playback" tab and the control's door to the
// playback side. The playback window and the playback devices come with
// the remote playback.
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
};

#endif // CRECORDPLAYBACK_H
