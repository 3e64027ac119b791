// A profile of the simulated recorder that starts a recorder of its own,
// named by VEXANET_SIM_PROFILE while the object lives.
//
// The recorder keeps its settings for the next VX_Init of the same profile
// text (keepState, as a real recorder keeps them while the program restarts
// its library). So that no test finds what an earlier one, or an earlier
// run of itself, left there, each object marks its text with a number of
// its own: the recorder it starts is new, and within the object's life it
// keeps its settings across restarts as an unmarked profile would.
#ifndef SIMPROFILEFILE_H
#define SIMPROFILEFILE_H

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>
#include <QtGlobal>

class SimProfileFile {
public:
    SimProfileFile() : m_mark(nextMark()) {}
    // Written at once; ok() tells whether it was.
    explicit SimProfileFile(const QByteArray& json) : SimProfileFile() { m_ok = write(json); }
    ~SimProfileFile() { qunsetenv("VEXANET_SIM_PROFILE"); }
    SimProfileFile(const SimProfileFile&) = delete;
    SimProfileFile& operator=(const SimProfileFile&) = delete;

    // The profile (an empty one: the defaults) for the next VX_Init.
    bool write(const QByteArray& json)
    {
        if (!m_file.isOpen() && !m_file.open())
            return false;
        const QByteArray text = marked(json.isEmpty() ? QByteArray("{}") : json);
        if (!m_file.resize(0) || !m_file.seek(0) || m_file.write(text) != text.size() || !m_file.flush())
            return false;
        qputenv("VEXANET_SIM_PROFILE", QFile::encodeName(m_file.fileName()));
        return true;
    }
    bool ok() const { return m_ok; }

private:
    static int nextMark()
    {
        static int last = 0;
        return ++last;
    }
    // The recorder reads no key it does not know; a text that is no object
    // stays as it is (its warning is the test's).
    QByteArray marked(const QByteArray& json) const
    {
        const int open = json.indexOf('{');
        if (open < 0)
            return json;
        const bool empty = json.mid(open + 1).trimmed().startsWith('}');
        return json.left(open + 1) + "\"testRecorder\": " + QByteArray::number(m_mark) + (empty ? "" : ", ")
            + json.mid(open + 1);
    }

    const int m_mark;
    QTemporaryFile m_file;
    bool m_ok = false;
};

#endif // SIMPROFILEFILE_H
