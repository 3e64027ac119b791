#ifndef FOLDERPICKER_H
#define FOLDERPICKER_H

#include <QString>

#include <functional>

// Asks the user for a folder: Qt's folder dialog (folders only, no owner
// window), unless a hook is installed, which answers instead. An empty
// result means the user cancelled. GUI thread only.
class FolderPicker {
public:
    static QString pick(const QString& prompt, const QString& start);

    // Tests choose folders through this hook (empty restores the dialog).
    using Hook = std::function<QString(const QString& prompt, const QString& start)>;
    static void setHook(Hook hook);
};

#endif // FOLDERPICKER_H
