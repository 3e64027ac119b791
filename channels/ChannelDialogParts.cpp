/*
 * Shared set-up for the channel dialogs: button wiring, title colour, input limits and the default
 * port of a protocol.
 */
#include "channels/ChannelDialogParts.h"

#include "common/InputValidators.h"
#include "common/UiHelpers.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const int kMaxLogin = 31; // characters of a user name or password
}

void setUpChannelDialog(QDialog* dialog, QLabel* title, QPushButton* close, QPushButton* ok,
                        QPushButton* cancel)
{
    setButtonImages(close, QStringLiteral("mw_close.png"), QStringLiteral("mw_closeA.png"),
                    QStringLiteral("mw_closeA.png"));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(palette);
    // These connections are resolved by name at run time, so the dialog must declare the three
    // slots with exactly this spelling; a mismatch still compiles and leaves the button dead.
    QObject::connect(close, SIGNAL(clicked()), dialog, SLOT(onbtnCloseclicked()));
    QObject::connect(ok, SIGNAL(clicked()), dialog, SLOT(onbtnOkClicked()));
    QObject::connect(cancel, SIGNAL(clicked()), dialog, SLOT(onbtnCancleClicked()));
}

void setUpLoginEdits(QObject* owner, QLineEdit* user, QLineEdit* password, QLineEdit* port)
{
    for (QLineEdit* edit : {user, password}) {
        edit->setValidator(InputValidators::noChinese(owner));
        edit->setMaxLength(kMaxLogin);
    }
    // A dialog without a port field passes null.
    if (port)
        port->setValidator(InputValidators::port(owner));
}

QString protocolPort(int index)
{
    // Any other index, such as the -1 of an empty selection, gives an empty port, which
    // AddChannelDevDlg refuses on OK.
    return index == 0 ? QStringLiteral("8091") : index == 1 ? QStringLiteral("80") : QString();
}
