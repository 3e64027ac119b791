// What a user would find cut on a window: every shown label, button, check
// box, radio button, tab, group box title, current combo item, line edit
// (read-only ones too), spin box, date or time field, header section, table
// column, list or tree row and menu entry whose text needs more width than
// its widget gives it, or whose drawn pixels its widget's height cuts, and
// every such widget that reaches past its window (a menu: past its screen).
// What the user typed into a line edit scrolls there and is not measured.
#ifndef TEXTFIT_H
#define TEXTFIT_H

#include "common/ProgramFont.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QtTest>

class QWidget;

class TextFit {
public:
    // One line per finding: "Window/object (Class) "text": needs N px, has M px",
    // with "(height)" and the like where the height is short.
    static QStringList findings(QWidget* window);
};

// A recorder of the simulator's defaults that forgets what a test changed.
inline const QByteArray kTextFitProfile = R"({"keepState": false,
    "delays": {"status": 1, "login": 5, "connectFail": 30, "reply": 1, "streamStart": 5}})";

enum TextFitLanguage { Chinese = 0, English = 1 };

// The data rows of a test run in both languages ("language": 0 or 1).
inline void addLanguages()
{
    QTest::addColumn<int>("language");
    QTest::newRow("zh") << int(Chinese);
    QTest::newRow("en") << int(English);
}

// Collects what does not fit on each window looked at, each finding once;
// the test fails with the whole list.
class Findings {
public:
    void look(QWidget* window, const QString& when = QString())
    {
        QVERIFY2(window && window->isVisible(), qPrintable(when));
        QCoreApplication::processEvents();
        keepShot(window, when);
        for (const QString& f : TextFit::findings(window)) {
            if (m_seen.contains(f))
                continue;
            m_seen.insert(f);
            m_lines << (when.isEmpty() ? f : when + QStringLiteral(": ") + f);
        }
    }
    bool empty() const { return m_lines.isEmpty(); }
    // The failure message of a check is cut at about a kilobyte; the log
    // keeps the whole list.
    QByteArray report() const
    {
        for (const QString& line : m_lines)
            qWarning("%s", qPrintable(line));
        return ("\n" + m_lines.join(QLatin1Char('\n'))).toUtf8();
    }

private:
    // CORAVEL_SHOTS=DIR keeps a picture of every window looked at.
    void keepShot(QWidget* window, const QString& when)
    {
        const QString dir = qEnvironmentVariable("CORAVEL_SHOTS");
        if (dir.isEmpty())
            return;
        QString name = QStringLiteral("%1_%2_%3_%4_%5")
                           .arg(QLatin1String(QTest::currentTestFunction()))
                           .arg(QLatin1String(QTest::currentDataTag()))
                           .arg(++m_shots, 2, 10, QLatin1Char('0'))
                           .arg(QLatin1String(window->metaObject()->className()), when);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("-"));
        window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QStringList m_lines;
    QSet<QString> m_seen;
    int m_shots = 0;
};

// Fails with the whole list; QTest cuts a failure's message at about a
// thousand characters, so a long list is also written out whole.
#define CORAVEL_VERIFY_FITS(found)                                                \
    do {                                                                          \
        if (!(found).empty())                                                     \
            qWarning().noquote() << (found).report();                             \
        QVERIFY2((found).empty(), (found).report().left(900).constData());        \
    } while (false)

// A test main that starts as the program does, with its font.
#define CORAVEL_TEXT_FIT_MAIN(TestClass)                                          \
    int main(int argc, char* argv[])                                              \
    {                                                                             \
        const bool dpiFixed = ProgramFont::fixDotsPerInch();                      \
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);    \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);         \
        QApplication app(argc, argv);                                             \
        ProgramFont::apply(dpiFixed);                                             \
        TestClass test;                                                           \
        return QTest::qExec(&test, argc, argv);                                   \
    }

#endif // TEXTFIT_H
