// The configuration window of a control whose recorder the test plays
// (ControlFixture), opened on a tab, with what its pages send recorded and
// what they show read back.
#ifndef CONFIGWINDOWFIXTURE_H
#define CONFIGWINDOWFIXTURE_H

#include "tests/support/ControlFixture.h"

#include "common/QCoravelMessageBox.h"
#include "config/CNVRConfig.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"

#include <QLabel>
#include <QLineEdit>

class ConfigWindowFixture {
public:
    explicit ConfigWindowFixture(int tab)
    {
        f.loginSucceeds();
        window()->openAt(f.nvr, tab);
        f.recorder.clear();
    }

    CNVRConfig* window() const { return f.control->mainView()->videoWidget()->nvrConfig(); }
    QString boxText() const { return boxText(window()->messageBox()); }
    static QString boxText(QCoravelMessageBox* box)
    {
        return box->isVisible() ? box->findChild<QLabel*>(QStringLiteral("m_labelText"))->text() : QString();
    }
    // The bodies of the set calls of a code, in order.
    QList<QByteArray> sets(int code) const
    {
        QList<QByteArray> out;
        for (const RequestRecorder::Sent& s : f.recorder.sent)
            if (s.call == RequestRecorder::Set && s.code == code)
                out.append(s.body);
        return out;
    }
    // Replies of the window's recorder, through the control.
    void reply(int code, const QByteArray& xml, int result = 0) { f.reply(code, result, xml.constData()); }

    ControlFixture f;
};

template <class T>
T* childOf(QObject* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

// A text typed into an edit and the edit left, as a user finishes it.
inline void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

#endif // CONFIGWINDOWFIXTURE_H
