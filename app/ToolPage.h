#ifndef TOOLPAGE_H
#define TOOLPAGE_H

#include <QString>
#include <QWidget>

namespace Ui {
class ToolPage;
}

// One tab of the control's tool bar: an image and a caption. A left click
// posts a tab event (1001) with the tab's index to the target; the target
// decides what the tab does and colours it.
class ToolPage : public QWidget {
    Q_OBJECT
public:
    ToolPage(int index, QWidget* target);
    ~ToolPage() override;

    int index() const { return m_index; }
    void setText(const QString& text);
    QString text() const;
    // Places the three labels from the tab's current size.
    void layoutLabels();
    void setActive(bool active);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Ui::ToolPage* ui;
    int m_index;
    QObject* m_target;
    QString m_normalImage;
    QString m_activeImage;
};

#endif // TOOLPAGE_H
