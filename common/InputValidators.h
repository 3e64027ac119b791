#ifndef INPUTVALIDATORS_H
#define INPUTVALIDATORS_H

class QObject;
class QValidator;

// The line-edit validators of the dialogs, each owned by parent.
class InputValidators {
public:
    // A dotted IPv4 address, the one expression matched as a whole.
    static QValidator* ipv4(QObject* parent);
    // Any text without the CJK ideographs U+4E00 to U+9FA5 (user names,
    // passwords).
    static QValidator* noChinese(QObject* parent);
    // One to five digits, no range check.
    static QValidator* port(QObject* parent);
};

#endif // INPUTVALIDATORS_H
