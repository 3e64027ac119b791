#ifndef QCORAVELMESSAGEBOX_H
#define QCORAVELMESSAGEBOX_H

#include <QDialog>

#include <functional>

namespace Ui {
class QCoravelMessageBox;
}

// The program's message box: one line of text (more where the text has line
// feeds or is wider than the screen), OK and an optional Cancel.
// A hint is shown with show(); a question with showCancel(true) and exec(),
// which tells Accepted (OK) from Rejected (Cancel or close).
class QCoravelMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit QCoravelMessageBox(QWidget* parent = nullptr);
    ~QCoravelMessageBox() override;

    void setTitle(const QString& title);
    // Sizes the box to the text, centres it on the screen and shows the
    // text, a line too wide for the screen wrapped (the label then holds
    // the text with line feeds added).
    void setMessage(const QString& text);
    // A question's box is also wide enough for the Cancel button.
    void showCancel(bool show);
    // Shows a result without blocking. While the box shows already, the
    // text goes on a line of its own under what it shows (the title stays),
    // so that no result hides another until the user closes the box.
    void showResult(const QString& title, const QString& text);
    // The last message as given, before any wrapping.
    QString message() const { return m_message; }

    // Blocks until answered; with an answer hook set, the hook answers
    // instead of the user and nothing is shown.
    int exec() override;

    // Tests of callers answer questions through this hook (empty restores
    // the user). It gets the box, so it can read the question.
    using AnswerHook = std::function<int(QCoravelMessageBox* box)>;
    static void setAnswerHook(AnswerHook hook);

public slots:
    void onbtnOkClicked();
    void onbtnCancleClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Sizes and centres the box for the text's width and the buttons shown.
    void placeParts();

    Ui::QCoravelMessageBox* ui;
    int m_textWidth = 0; // of the last message, 0 before the first
    int m_lines = 1;     // of the last message
    QString m_message;   // the last message as given, before any wrapping
};

#endif // QCORAVELMESSAGEBOX_H
