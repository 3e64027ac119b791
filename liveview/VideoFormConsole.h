#ifndef VIDEOFORMCONSOLE_H
#define VIDEOFORMCONSOLE_H

#include <QWidget>

class VideoForm;

namespace Ui {
class VideoFormConsole;
}

// The strip of buttons along a playing tile's bottom edge while the pointer
// is over it: close, capture, sound and record, from the right.
class VideoFormConsole : public QWidget {
    Q_OBJECT
public:
    explicit VideoFormConsole(VideoForm* tile);
    ~VideoFormConsole() override;

    // Places the buttons from the strip's right edge.
    void relayout();

public slots:
    void on_m_btnClose_clicked();
    void on_m_btnSnap_clicked();
    void on_m_btnVoice_clicked();
    void on_m_btnRecord_clicked();
    void on_m_btnTalk_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui::VideoFormConsole* ui;
    VideoForm* m_tile;
};

#endif // VIDEOFORMCONSOLE_H
