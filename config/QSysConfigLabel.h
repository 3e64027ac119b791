#ifndef QSYSCONFIGLABEL_H
#define QSYSCONFIGLABEL_H

#include <QString>
#include <QWidget>

class QColor;

namespace Ui {
class QSysConfigLabel;
}

// A navigation label: one text in a frame of four 1-pixel lines, with an
// id. When the pointer enters it, it posts its id to its owner (1012 for a
// tab id, 1013 for a page id) and shows its text orange at 12 pt until the
// owner colours it again; the owner switches, so no click is needed.
class QSysConfigLabel : public QWidget {
    Q_OBJECT
public:
    // The parent is the owner that receives the events.
    QSysConfigLabel(int id, QString text, QString text2, QString text3, QWidget* parent);
    ~QSysConfigLabel() override;

    // Places the label and its lines by its id at this moment, then gives it
    // the default lines of that id.
    void setLabelGeometry(int x, int y, int w, int h);
    // Each line black when on, white when off.
    void setBorderColor(bool left, bool top, bool right, bool bottom);
    // The text colour, and the text back to its normal font.
    void setTextColor(const QColor& colour);
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setId(int id);
    int getId() const { return m_id; }

    static bool isTabId(int id);
    static bool isPageId(int id);

protected:
    void enterEvent(QEvent* event) override;

private:
    Ui::QSysConfigLabel* ui;
    QObject* m_target;
    int m_id;
    QString m_text;
    // Kept as given; nothing shows them.
    QString m_text2;
    QString m_text3;
};

#endif // QSYSCONFIGLABEL_H
