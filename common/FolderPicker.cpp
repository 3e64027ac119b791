#include "common/FolderPicker.h"

#include <QFileDialog>

namespace {

FolderPicker::Hook& hook()
{
    static FolderPicker::Hook h;
    return h;
}

} // namespace

QString FolderPicker::pick(const QString& prompt, const QString& start)
{
    if (hook())
        return hook()(prompt, start);
    return QFileDialog::getExistingDirectory(nullptr, prompt, start, QFileDialog::ShowDirsOnly);
}

void FolderPicker::setHook(Hook h)
{
    hook() = std::move(h);
}
