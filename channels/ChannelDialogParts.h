#ifndef CHANNELDIALOGPARTS_H
#define CHANNELDIALOGPARTS_H

#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;

// What the channel window's dialogs share: the white title and the close
// button's images, their three buttons wired to the slots onbtnCloseclicked,
// onbtnOkClicked and onbtnCancleClicked, the login edits' validators and
// limits, and the port each protocol entry writes.
void setUpChannelDialog(QDialog* dialog, QLabel* title, QPushButton* close, QPushButton* ok,
                        QPushButton* cancel);
// User name and password: no Chinese text, at most 31 characters; the port
// (may be null): one to five digits.
void setUpLoginEdits(QObject* owner, QLineEdit* user, QLineEdit* password, QLineEdit* port);
// "8091" for entry 0 (VXP), "80" for 1 (ONVIF), else empty.
QString protocolPort(int index);

#endif // CHANNELDIALOGPARTS_H
