// The built program ended as a user ends it, while two recordings are still
// being written to a slow disk: Ctrl-C, SIGHUP, a closed terminal, a
// closed stderr, a second Ctrl-C. A preloaded probe starts the recordings
// from the live page as the user does.
#include "tests/support/FfprobeCheck.h"

#include <QDirIterator>
#include <QtTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr char kCtrlC = 0x03;

enum class End {
    CtrlC,          // typed on its terminal
    ClosedTerminal, // its terminal, its stderr, hangs up
    ClosedStderr,   // whoever read its stderr is gone; then SIGTERM
};

// The program with a stderr that the test can take away: a terminal of its
// own, of which it is the session leader (closing the terminal's other side
// hangs it up, and the kernel sends the program its SIGHUP, as when a
// terminal window closes), or a pipe (closing its reading end makes every
// later write fail, as when a pager quits).
class StderrProcess : public QProcess {
public:
    enum Stderr { Terminal, Pipe };

    explicit StderrProcess(Stderr kind) : m_kind(kind)
    {
        if (kind == Pipe) {
            int fds[2];
            if (::pipe2(fds, O_CLOEXEC) != 0)
                return;
            m_reader = fds[0];
            m_writer = fds[1];
        } else {
            m_reader = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            if (m_reader < 0 || ::grantpt(m_reader) != 0 || ::unlockpt(m_reader) != 0)
                return;
            m_terminal = QByteArray(::ptsname(m_reader));
        }
        ::fcntl(m_reader, F_SETFL, O_NONBLOCK);
    }
    ~StderrProcess() override
    {
        takeAway();
        closeWriter();
    }

    bool ok() const { return m_reader >= 0 && (m_kind == Pipe || !m_terminal.isEmpty()); }
    bool startProgram(const QString& program, const QStringList& arguments)
    {
        QProcess::start(program, arguments);
        const bool started = waitForStarted(10000);
        closeWriter(); // the program's own now
        return started;
    }
    // What the program wrote to its stderr; read often, or its writes wait.
    QByteArray read()
    {
        char buffer[4096];
        ssize_t n;
        while (m_reader >= 0 && (n = ::read(m_reader, buffer, sizeof(buffer))) > 0)
            m_shown.append(buffer, int(n));
        return m_shown;
    }
    // Reads on until the program ended; one that hangs is killed.
    bool waitForEnd()
    {
        const bool ended = QTest::qWaitFor(
            [this] {
                read();
                return state() == NotRunning;
            },
            60000);
        if (!ended)
            kill();
        return ended;
    }
    // A key typed on the terminal, as the user types it.
    void type(char key)
    {
        if (m_kind != Terminal || m_reader < 0)
            return;
        [[maybe_unused]] const ssize_t n = ::write(m_reader, &key, 1);
    }
    // The terminal closes, or the pipe's reader goes.
    void takeAway()
    {
        if (m_reader >= 0)
            ::close(m_reader);
        m_reader = -1;
    }

protected:
    // Between fork and exec: async-signal-safe calls only.
    void setupChildProcess() override
    {
        if (m_kind == Pipe) {
            ::dup2(m_writer, STDERR_FILENO);
            return;
        }
        ::setsid();
        const int tty = ::open(m_terminal.constData(), O_RDWR);
        if (tty < 0)
            return;
        ::ioctl(tty, TIOCSCTTY, 0);
        ::dup2(tty, STDERR_FILENO);
        ::close(tty);
    }

private:
    void closeWriter()
    {
        if (m_writer >= 0)
            ::close(m_writer);
        m_writer = -1;
    }

    Stderr m_kind;
    int m_reader = -1; // the terminal's other side, or the pipe's reading end
    int m_writer = -1; // the pipe's writing end, until the program has it
    QByteArray m_terminal;
    QByteArray m_shown;
};

// The recordings' files below the program's home folder.
QStringList recordings(const QString& home)
{
    QStringList out;
    QDirIterator it(home + QStringLiteral("/Coravel"), {QStringLiteral("*.mp4")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

// The program's own lines, without the terminal's echo of a typed Ctrl-C.
QList<QByteArray> programLines(QByteArray err)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : err.replace("^C", "").split('\n'))
        if (line.trimmed().startsWith("coravel:"))
            lines << line.trimmed();
    return lines;
}

} // namespace

Q_DECLARE_METATYPE(End)

class TestProgramQuit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void quitWritesTheRecordings_data();
    void quitWritesTheRecordings();
    void secondSignalCutsEachFile();

private:
    // Started, with both recordings running.
    bool startRecording(StderrProcess& program, int bytesPerSecond);
    QProcessEnvironment environment(int bytesPerSecond) const;

    QTemporaryDir m_dir;
    QString m_home;
    QString m_probeFile;
};

void TestProgramQuit::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_probeFile = m_dir.filePath(QStringLiteral("probe.txt"));
}

QProcessEnvironment TestProgramQuit::environment(int bytesPerSecond) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString profile = m_dir.filePath(QStringLiteral("profile.json"));
    QFile file(profile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray(R"({"faults": {"writeBytesPerSecond": )") + QByteArray::number(bytesPerSecond)
                   + "}}");
    env.insert(QStringLiteral("VEXANET_SIM_PROFILE"), profile);
    env.insert(QStringLiteral("HOME"), m_home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("CORAVEL_RECORDING_PROBE"), m_probeFile);
    env.insert(QStringLiteral("CORAVEL_RECORDING_PROBE_CHANNELS"), QStringLiteral("2"));
    const QString preload = env.value(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CORAVEL_RECORDING_PROBE_LIB)
                                                 + (preload.isEmpty() ? QString() : QLatin1Char(':') + preload));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korvana.debug=false"));
    return env;
}

bool TestProgramQuit::startRecording(StderrProcess& program, int bytesPerSecond)
{
    static int run = 0;
    m_home = m_dir.filePath(QStringLiteral("home%1").arg(++run));
    QFile::remove(m_probeFile);
    program.setProcessEnvironment(environment(bytesPerSecond));
    program.setWorkingDirectory(m_dir.path());
    if (!program.startProgram(QStringLiteral(CORAVEL_EXE), {QStringLiteral("192.168.1.88")}))
        return false;
    return QTest::qWaitFor(
        [&] {
            program.read();
            return QFileInfo::exists(m_probeFile) && recordings(m_home).size() == 2;
        },
        60000);
}

void TestProgramQuit::quitWritesTheRecordings_data()
{
    QTest::addColumn<End>("end");
    QTest::newRow("Ctrl-C") << End::CtrlC;
    QTest::newRow("a closed terminal") << End::ClosedTerminal;
    QTest::newRow("a closed stderr") << End::ClosedStderr;
}

// On a disk at a third of the two recordings' rate: the quit says so in one
// line, waits, and both files end whole, with all they recorded.
void TestProgramQuit::quitWritesTheRecordings()
{
    QFETCH(End, end);
    StderrProcess program(end == End::ClosedStderr ? StderrProcess::Pipe : StderrProcess::Terminal);
    QVERIFY(program.ok());
    // The pictures of the channels 1 and 2 come at about 6,000 B/s.
    QVERIFY(startRecording(program, 2000));
    QElapsedTimer recorded;
    recorded.start();
    // Each file holds a whole fragment: two seconds at least.
    QStringList files = recordings(m_home);
    QVERIFY(QTest::qWaitFor(
        [&] {
            program.read();
            return QFileInfo(files[0]).size() > 2000 && QFileInfo(files[1]).size() > 2000;
        },
        30000));
    const qint64 recordedMs = recorded.elapsed();
    switch (end) {
    case End::CtrlC:
        program.type(kCtrlC);
        break;
    case End::ClosedTerminal:
        program.takeAway();
        break;
    case End::ClosedStderr:
        program.takeAway();
        ::kill(pid_t(program.processId()), SIGTERM);
        break;
    }
    QVERIFY(program.waitForEnd());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    if (end == End::CtrlC) {
        const QList<QByteArray> lines = programLines(program.read());
        QCOMPARE(lines.value(0), QByteArray("coravel: 2 files are still being written; waiting for them at most 30 s"));
        QCOMPARE(lines.size(), 1);
    }
    QCOMPARE(recordings(m_home), files);
    for (const QString& file : files) {
        const FfprobeFacts p = ffprobe(file);
        QVERIFY2(p.read && p.whole, qPrintable(file + ": " + describe(p)));
        QVERIFY2(p.formatSeconds * 1000 >= recordedMs - 1000, qPrintable(file + ": " + describe(p)));
    }
}

// On a disk that takes almost nothing, a second Ctrl-C during the wait cuts
// each file at once: each is named, as cut back (it reads) or as removed
// (it is gone).
void TestProgramQuit::secondSignalCutsEachFile()
{
    StderrProcess program(StderrProcess::Terminal);
    QVERIFY(program.ok());
    QVERIFY(startRecording(program, 300));
    const QStringList files = recordings(m_home);
    program.type(kCtrlC);
    QVERIFY(QTest::qWaitFor([&] { return program.read().contains("waiting for them at most"); }, 30000));
    program.type(kCtrlC);
    QVERIFY(program.waitForEnd());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QList<QByteArray> lines = programLines(program.read());
    QCOMPARE(lines.value(0), QByteArray("coravel: 2 files are still being written; waiting for them at most 30 s"));
    QCOMPARE(lines.size(), 3);
    for (const QString& file : files) {
        const QByteArray path = QFile::encodeName(file);
        if (lines.contains("coravel: cut back to what reached the disk: " + path)) {
            QVERIFY2(unplayable(file).isEmpty(), qPrintable(unplayable(file)));
        } else {
            QVERIFY2(lines.contains("coravel: removed, nothing reached the disk: " + path), path.constData());
            QVERIFY(!QFileInfo::exists(file));
        }
    }
}

QTEST_GUILESS_MAIN(TestProgramQuit)
#include "tst_programquit.moc"
