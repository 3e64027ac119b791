// What a user would find cut on a window: every shown label, button, check
// box, radio button, tab, group box title, current combo item, date or time
// field, header section and table column whose text needs more width than
// its widget gives it, and every such widget that reaches past its window.
#ifndef TEXTFIT_H
#define TEXTFIT_H

#include <QStringList>

class QWidget;

class TextFit {
public:
    // One line per finding: "Window/object (Class) "text": needs N px, has M px".
    static QStringList findings(QWidget* window);
};

#endif // TEXTFIT_H
