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
}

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
    // A text of several lines (split at line feeds) makes the box taller.
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QFontMetrics metrics(QApplication::font());
    m_textWidth = kMinTextWidth;
    for (const QString& line : lines)
        m_textWidth = qMax(m_textWidth, metrics.horizontalAdvance(line));
    m_lines = int(lines.size());
    placeParts();
    ui->m_labelText->setText(text);
}

void QCoravelMessageBox::showCancel(bool show)
{
    ui->m_btnCancel->setVisible(show);
    if (m_textWidth > 0)
        placeParts();
}

void QCoravelMessageBox::placeParts()
{
    // Cancel stands right of the centre; a question's box keeps it whole,
    // with the text's margin beside it.
    const bool question = !ui->m_btnCancel->isHidden();
    const int boxWidth = qMax(m_textWidth + 50, question ? 2 * (kCancelX + kButtonWidth + kMargin) : 0);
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
