#include "common/QCoravelMessageBox.h"

#include "common/UiHelpers.h"

#include "ui_QCoravelMessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QFontMetrics>

namespace {
// GUI thread only, like every message box.
QCoravelMessageBox::AnswerHook g_answerHook;

constexpr int kMinTextWidth = 100;
constexpr int kBoxHeight = 70; // of a message of one line
constexpr int kLineHeight = 20;
constexpr int kMargin = 20;
constexpr int kButtonWidth = 75;
constexpr int kCancelX = 42; // from the centre
constexpr int kBoxFrame = 50; // the box's width beyond its text
constexpr int kScreenMargin = 20; // kept free at each side of the screen

// The longest start of `text` no wider than `room`, at least one character,
// never half of a surrogate pair.
int fittingLength(const QString& text, const QFontMetrics& metrics, int room)
{
    int fits = 1;
    int wider = text.size();
    while (wider - fits > 1) {
        const int mid = (fits + wider) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= room)
            fits = mid;
        else
            wider = mid;
    }
    if (fits > 1 && text.at(fits - 1).isHighSurrogate())
        --fits;
    return fits;
}

// A line wider than `room` in lines that fit: broken after a "/" or a blank
// in the second half of a line (a path between its folders), else where
// the room ends. Nothing is added or left out.
QStringList wrapped(QString line, const QFontMetrics& metrics, int room)
{
    QStringList out;
    while (line.size() > 1 && metrics.horizontalAdvance(line) > room) {
        const int fits = fittingLength(line, metrics, room);
        int cut = fits;
        for (int i = fits; i > fits / 2; --i) {
            if (line.at(i - 1) == QLatin1Char('/') || line.at(i - 1) == QLatin1Char(' ')) {
                cut = i;
                break;
            }
        }
        out << line.left(cut);
        line.remove(0, cut);
    }
    out << line;
    return out;
}

} // namespace

QCoravelMessageBox::QCoravelMessageBox(QWidget* parent)
    : QDialog(parent), ui(new Ui::QCoravelMessageBox)
{
    ui->setupUi(this);
    ui->m_labelText->setText(QString());
    connect(ui->m_btnOK, SIGNAL(clicked()), this, SLOT(onbtnOkClicked()));
    connect(ui->m_btnCancel, SIGNAL(clicked()), this, SLOT(onbtnCancleClicked()));
    ui->m_btnCancel->hide();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

QCoravelMessageBox::~QCoravelMessageBox()
{
    delete ui;
}

void QCoravelMessageBox::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void QCoravelMessageBox::setMessage(const QString& text)
{
    // A text of several lines (split at line feeds) makes the box taller;
    // so does a line too wide for the screen (a long folder), wrapped.
    const QFontMetrics metrics(QApplication::font());
    const int room = screenSizeForCentring().width() - 2 * kScreenMargin - kBoxFrame;
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines += room >= kMinTextWidth ? wrapped(line, metrics, room) : QStringList{line};
    m_textWidth = kMinTextWidth;
    for (const QString& line : qAsConst(lines))
        m_textWidth = qMax(m_textWidth, metrics.horizontalAdvance(line));
    m_lines = int(lines.size());
    m_message = text;
    placeParts();
    ui->m_labelText->setText(lines.join(QLatin1Char('\n')));
}

void QCoravelMessageBox::showCancel(bool show)
{
    ui->m_btnCancel->setVisible(show);
    if (m_textWidth > 0)
        placeParts();
}

void QCoravelMessageBox::showResult(const QString& title, const QString& text)
{
    if (isVisible()) {
        setMessage(m_message + QLatin1Char('\n') + text);
        return;
    }
    setTitle(title);
    setMessage(text);
    show();
}

void QCoravelMessageBox::placeParts()
{
    // Cancel stands right of the centre; a question's box keeps it whole,
    // with the text's margin beside it.
    const bool question = !ui->m_btnCancel->isHidden();
    const int boxWidth = qMax(m_textWidth + kBoxFrame, question ? 2 * (kCancelX + kButtonWidth + kMargin) : 0);
    const int extra = (m_lines - 1) * kLineHeight;
    const int boxHeight = kBoxHeight + extra;
    setGeometry(QRect(geometry().topLeft(), QSize(boxWidth, boxHeight)));
    ui->m_labelText->setGeometry(kMargin, 10, boxWidth - 2 * kMargin, kLineHeight + extra);
    ui->m_btnOK->setGeometry(boxWidth / 2 - 38, 35 + extra, kButtonWidth, 23);
    ui->m_btnCancel->setGeometry(boxWidth / 2 + kCancelX, 35 + extra, kButtonWidth, 23);
    setMinimumSize(boxWidth, boxHeight);
    setMaximumSize(boxWidth, boxHeight);
    const QSize screen = screenSizeForCentring();
    move((screen.width() - boxWidth) / 2, (screen.height() - boxHeight) / 2);
}

int QCoravelMessageBox::exec()
{
    if (g_answerHook) {
        const int answer = g_answerHook(this);
        setResult(answer);
        return answer;
    }
    return QDialog::exec();
}

void QCoravelMessageBox::setAnswerHook(AnswerHook hook)
{
    g_answerHook = std::move(hook);
}

void QCoravelMessageBox::onbtnOkClicked()
{
    accept();
    close();
}

void QCoravelMessageBox::onbtnCancleClicked()
{
    reject();
    close();
}

void QCoravelMessageBox::closeEvent(QCloseEvent* event)
{
    // Frees the fixed size, so that the next message can size the box anew.
    setMinimumSize(0, 0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    setMaximumSize(screen ? screen->virtualSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    event->accept();
}
