#ifndef VIDEORECORDSTATUS_H
#define VIDEORECORDSTATUS_H

#include <QWidget>

namespace Ui {
class VideoRecordStatus;
}

// The strip of status icons at a tile's top while it records or plays
// sound: one icon at the right edge (mode 1) or two side by side (mode 2).
class VideoRecordStatus : public QWidget {
    Q_OBJECT
public:
    explicit VideoRecordStatus(QWidget* parent);
    ~VideoRecordStatus() override;

    void setMode(int mode);
    int mode() const { return m_mode; }
    // Paths below the application folder ("/image/vc_recordA.png").
    void setIcon(const QString& path);
    void setIcons(const QString& first, const QString& second);
    // What each label shows, for whoever checks the strip.
    QString iconPath(int label) const;

private:
    void setLabelImage(int label, const QString& path);

    Ui::VideoRecordStatus* ui;
    int m_mode = 1;
    QString m_paths[2];
};

#endif // VIDEORECORDSTATUS_H
