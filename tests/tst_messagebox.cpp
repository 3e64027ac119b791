/*
 * Checks how QCoravelMessageBox sizes and wraps its text, answers a question and gathers results,
 * and how a DropShadowWidget follows the mouse. Expected sizes are worked out from the application
 * font and the screen, so they hold for other fonts and resolutions. The layout rule behind them
 * is a text width of at least 100, plus 50 for the box, and a height of 50 plus 20 for each line.
 * A question is answered either from a timer inside exec() or by the static answer hook, which
 * must be taken out again before the test ends.
 */
#include "common/DropShadowWidget.h"
#include "common/QCoravelMessageBox.h"
#include "common/UiHelpers.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void sizesToItsText_data();
    void sizesToItsText();
    void shrinksAgainAfterClose();
    void lineTooWideForTheScreenWraps_data();
    void lineTooWideForTheScreenWraps();
    void questionTellsTheButton_data();
    void questionTellsTheButton();
    void answerHookAnswersWithoutShowing();
    void hintDoesNotBlock();
    void resultsMeetingInTheBoxAreEachShown();
    void dragFollowsTheLeftButtonOnly();
};

static QPushButton* button(QWidget* box, const char* name)
{
    return box->findChild<QPushButton*>(QLatin1String(name));
}

// Characters outside the BMP after a start that leaves room on the box's
// widest line for the first one's high surrogate, not for the whole pair
// (where the font draws half a pair narrower than the whole one).
static QString roomEndingInAPair()
{
    const QFontMetrics metrics(QApplication::font());
    // The widest line is the screen less 20 free pixels on either side and the 50 the box adds to
    // its text: 1830 on a screen 1920 wide.
    const int room = screenSizeForCentring().width() - 2 * 20 - 50;
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\xB4");
    // The letters "a" fill the room roughly and up to 19 letters "i" finely. The search begins at
    // the widest fill and gives up one "a" at a time until the high surrogate fits and the pair
    // does not.
    for (int wide = room / qMax(1, metrics.horizontalAdvance(QLatin1Char('a'))); wide > 0; --wide) {
        for (int narrow = 0; narrow < 20; ++narrow) {
            const QString start = QString(wide, QLatin1Char('a')) + QString(narrow, QLatin1Char('i'));
            if (metrics.horizontalAdvance(start + pair.at(0)) <= room && metrics.horizontalAdvance(start + pair) > room)
                return start + pair.repeated(400);
        }
    }
    // Reached when no start fits, as with a font that draws half a pair as wide as the whole. The
    // single letter still puts each pair at an odd index, so a cut at an even one would split it.
    return QLatin1Char('a') + pair.repeated(400);
}

void TestMessageBox::sizesToItsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << QStringLiteral("Hi");
    QTest::newRow("long") << QStringLiteral("The path address can not be empty, and this line goes on");
}

void TestMessageBox::sizesToItsText()
{
    QFETCH(QString, text);
    QCoravelMessageBox box;
    box.setMessage(text);
    // A text 300 wide gives a box of 350, a label of 310, OK at x 137 and Cancel at x 217. The
    // buttons are 75 wide, which leaves 5 pixels between them.
    const int w = qMax(100, QFontMetrics(QApplication::font()).horizontalAdvance(text));
    const int boxWidth = w + 50;
    QCOMPARE(box.size(), QSize(boxWidth, 70));
    // Equal minimum and maximum make the size fixed, so the user cannot resize the box.
    QCOMPARE(box.minimumSize(), QSize(boxWidth, 70));
    QCOMPARE(box.maximumSize(), QSize(boxWidth, 70));
    QCOMPARE(box.findChild<QLabel*>("m_labelText")->text(), text);
    QCOMPARE(box.findChild<QLabel*>("m_labelText")->geometry(), QRect(20, 10, w + 10, 20));
    QCOMPARE(button(&box, "m_btnOK")->geometry(), QRect(boxWidth / 2 - 38, 35, 75, 23));
    QCOMPARE(button(&box, "m_btnCancel")->geometry(), QRect(boxWidth / 2 + 42, 35, 75, 23));
    const QSize screen = screenSizeForCentring();
    QCOMPARE(box.pos(), QPoint((screen.width() - boxWidth) / 2, (screen.height() - 70) / 2));
    // Only the "Hi" row has two characters. It is narrower than the 100 minimum, so 150 / 2 - 38
    // gives 37.
    if (text.size() == 2)
        QCOMPARE(button(&box, "m_btnOK")->x(), 37); // 150 wide at the least
}

// A fixed size left from a long message would hold the box wide. setMessage() has to lift the old
// minimum before it sets the new one, and "Hint" then falls back to 100 + 50.
void TestMessageBox::shrinksAgainAfterClose()
{
    QCoravelMessageBox box;
    box.setMessage(QString(80, QLatin1Char('W')));
    const int wide = box.width();
    box.show();
    button(&box, "m_btnOK")->click();
    QVERIFY(!box.isVisible());
    box.setMessage(QStringLiteral("Hint"));
    QVERIFY(box.width() < wide);
    QCOMPARE(box.width(), 150);
}

void TestMessageBox::lineTooWideForTheScreenWraps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("atFolders"); // every line but the last ends with "/"
    QString folder = QStringLiteral("/data/recordings");
    // The start has 16 characters and each folder adds 26, so the loop ends after 34 rounds at
    // exactly 900.
    while (folder.size() < 900)
        folder += QStringLiteral("/a_rather_long_folder_name");
    QTest::newRow("long folder") << QStringLiteral("Save Path: %1/192.168.1.88/CH_01/20240307/").arg(folder)
                                 << true;
    // There is no "/" to break after, so the line has to be cut between two letters.
    QTest::newRow("no place to break") << QString(700, QLatin1Char('W')) << false;
    QTest::newRow("wide characters") << QString::fromUtf8("保存路径：").repeated(120) << false;
    // Two UTF-16 units each: a line never ends in half of one.
    QTest::newRow("characters outside the BMP") << QString::fromUtf8("\xF0\x9F\x98\xB4").repeated(400) << false;
    QTest::newRow("outside the BMP, the room ending in one") << roomEndingInAPair() << false;
}

// A long folder in "Save Path" stays on the screen, its lines broken between
// its folders, every character of it shown.
void TestMessageBox::lineTooWideForTheScreenWraps()
{
    QFETCH(QString, text);
    QFETCH(bool, atFolders);
    const QSize screen = screenSizeForCentring();
    const QFontMetrics metrics(QApplication::font());
    // Makes sure that the row needs wrapping at all. On a very wide screen the test fails here
    // instead of passing without having tested anything.
    QVERIFY(metrics.horizontalAdvance(text) > screen.width());
    QCoravelMessageBox box;
    box.setMessage(text);
    box.showCancel(true);

    // At least 20 pixels stay free at the left and right: on a screen 1920 wide the box may take
    // 1880, which is the 1830 of text and the 50 around it.
    QVERIFY2(QRect(QPoint(20, 0), QSize(screen.width() - 40, screen.height())).contains(box.geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    auto* label = box.findChild<QLabel*>("m_labelText");
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 1);
    // Joined without a separator the lines must give the text back, so a break may add only the
    // newline and drop nothing, not even a blank.
    QCOMPARE(lines.join(QString()), text);
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(metrics.horizontalAdvance(lines[i]) <= label->width(), qPrintable(lines[i]));
        // The test for an empty line comes first because back() and front() may not be called on
        // an empty string.
        QVERIFY2(!lines[i].isEmpty() && !lines[i].back().isHighSurrogate() && !lines[i].front().isLowSurrogate(),
                 qPrintable(QStringLiteral("line %1 of %2").arg(i).arg(lines.size())));
        // The last line ends where the text does and not at a break, so it is left out.
        if (atFolders && i + 1 < lines.size())
            QVERIFY2(lines[i].endsWith(QLatin1Char('/')), qPrintable(lines[i]));
    }
    // The box holds every line, the buttons below the last.
    const int textHeight = 20 * int(lines.size());
    // With three lines the text is 60 high, the box 110, and the buttons start at 75. With one
    // line this gives the 70 and 35 of the short box.
    QCOMPARE(label->geometry(), QRect(20, 10, box.width() - 40, textHeight));
    QCOMPARE(box.size(), QSize(box.width(), 50 + textHeight));
    QCOMPARE(button(&box, "m_btnOK")->geometry(), QRect(box.width() / 2 - 38, 15 + textHeight, 75, 23));
    QCOMPARE(button(&box, "m_btnCancel")->y(), 15 + textHeight);
    QCOMPARE(box.pos(), QPoint((screen.width() - box.width()) / 2, (screen.height() - box.height()) / 2));
}

void TestMessageBox::questionTellsTheButton_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK") << QStringLiteral("m_btnOK") << int(QDialog::Accepted);
    QTest::newRow("Cancel") << QStringLiteral("m_btnCancel") << int(QDialog::Rejected);
    // An empty name stands for closing the window without a button, which must count as a refusal.
    QTest::newRow("close") << QString() << int(QDialog::Rejected);
}

void TestMessageBox::questionTellsTheButton()
{
    QFETCH(QString, press);
    QFETCH(int, answer);
    QCoravelMessageBox box;
    box.setTitle(QStringLiteral("Hint"));
    box.setMessage(QStringLiteral("Delete the channel?"));
    box.showCancel(true);
    bool answeredWhileShown = false;
    // exec() blocks in an event loop of its own, so the press has to be queued beforehand; the
    // zero timer fires once that loop runs. The captured locals outlive the call, because exec()
    // returns before they go.
    QTimer::singleShot(0, &box, [&] {
        // Kept in a variable and checked after exec(): a failing QVERIFY in here would leave only
        // the lambda, and the box would stay open.
        answeredWhileShown = box.isVisible() && button(&box, "m_btnCancel")->isVisible();
        if (press.isEmpty())
            box.close();
        else
            button(&box, press.toLatin1().constData())->click();
    });
    QCOMPARE(box.exec(), answer);
    QVERIFY(answeredWhileShown);
    QCOMPARE(box.windowTitle(), QStringLiteral("Hint"));
}

void TestMessageBox::answerHookAnswersWithoutShowing()
{
    QString asked;
    // With the hook set, exec() returns the hook's value and does not show the box. The message is
    // already in the label when the hook runs, so the hook can read what was asked.
    QCoravelMessageBox::setAnswerHook([&](QCoravelMessageBox* box) {
        asked = box->findChild<QLabel*>("m_labelText")->text();
        return int(QDialog::Rejected);
    });
    QCoravelMessageBox box;
    box.setMessage(QStringLiteral("Format the disk?"));
    box.showCancel(true);
    const int answer = box.exec();
    // The hook is shared by every box and refers to the local string, so it is removed before a
    // failing check can return.
    QCoravelMessageBox::setAnswerHook(nullptr);
    QCOMPARE(answer, int(QDialog::Rejected));
    QCOMPARE(asked, QStringLiteral("Format the disk?"));
    QVERIFY(!box.isVisible());
}

void TestMessageBox::hintDoesNotBlock()
{
    QCoravelMessageBox box;
    box.setMessage(QStringLiteral("Save successfully"));
    box.show();
    QVERIFY(box.isVisible());
    // Cancel stays hidden unless showCancel(true) was called, so a plain hint offers OK only.
    QVERIFY(!button(&box, "m_btnCancel")->isVisible());
    QVERIFY(!box.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

// A result that comes while the box shows goes under the ones it shows, in
// the order they came; once closed, the box starts anew.
void TestMessageBox::resultsMeetingInTheBoxAreEachShown()
{
    QCoravelMessageBox box;
    QLabel* label = box.findChild<QLabel*>("m_labelText");
    box.showResult(QStringLiteral("Hint"), QStringLiteral("Failure!"));
    box.showResult(QStringLiteral("prompt"), QStringLiteral("Save Path: /a/b\nsecond line"));
    // The same text as the first result is added again and not merged, as two failures are two
    // results.
    box.showResult(QStringLiteral("Hint"), QStringLiteral("Failure!"));
    QVERIFY(box.isVisible());
    // The title of the first result stays while the box is open, although the second one came with
    // another.
    QCOMPARE(box.windowTitle(), QStringLiteral("Hint"));
    QCOMPARE(label->text(), QStringLiteral("Failure!\nSave Path: /a/b\nsecond line\nFailure!"));
    // Three results make four lines, as the second brings a newline of its own: 50 + 4 * 20 = 130.
    QCOMPARE(box.height(), 70 + 3 * 20);
    button(&box, "m_btnOK")->click();
    QVERIFY(!box.isVisible());
    box.showResult(QStringLiteral("prompt"), QStringLiteral("Save Path: /c"));
    // Closing is what ends the collection. The next result replaces text, title and height alike.
    QCOMPARE(box.windowTitle(), QStringLiteral("prompt"));
    QCOMPARE(label->text(), QStringLiteral("Save Path: /c"));
    QCOMPARE(box.height(), 70);
}

void TestMessageBox::dragFollowsTheLeftButtonOnly()
{
    DropShadowWidget dialog;
    QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(dialog.palette().color(QPalette::Window), QColor(235, 235, 235));
    dialog.resize(300, 200);
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Read only after the window is exposed, since the window system may place it elsewhere than
    // move() asked.
    const QPoint start = dialog.pos();

    // The local position stays where the press was; only the global one moves.
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
        // A handler that worked with the local position would see no movement at all, so these
        // events tell the two ways apart.
        QMouseEvent event(type, QPointF(50, 50), QPointF(start + global), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&dialog, &event);
    };
    // Right button: no drag.
    send(QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton, Qt::RightButton);
    // A move carries NoButton as its button; which one is held stands only in the set of buttons,
    // and that is what the handler has to look at.
    send(QEvent::MouseMove, QPoint(90, 80), Qt::NoButton, Qt::RightButton);
    QCOMPARE(dialog.pos(), start);
    send(QEvent::MouseButtonRelease, QPoint(90, 80), Qt::RightButton, Qt::NoButton);

    // Left button: the window keeps the offset taken at the press.
    send(QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(80, 120), Qt::NoButton, Qt::LeftButton);
    // The press was 50, 50 inside the window, so the pointer at 80, 120 puts the corner at 30, 70
    // from the start.
    QCOMPARE(dialog.pos(), start + QPoint(30, 70));
    send(QEvent::MouseButtonRelease, QPoint(80, 120), Qt::LeftButton, Qt::NoButton);
    // If the release had not ended the drag, this move would carry the window to 150, 150 from the
    // start.
    send(QEvent::MouseMove, QPoint(200, 200), Qt::NoButton, Qt::NoButton);
    QCOMPARE(dialog.pos(), start + QPoint(30, 70));
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
