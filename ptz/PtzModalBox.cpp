/*
 * One global hook decides whether run() asks it or executes the box itself.
 */
#include "ptz/PtzModalBox.h"

#include <QMessageBox>

namespace {
PtzModalBox::Hook g_hook; // GUI thread only
}

int PtzModalBox::run(QMessageBox* box)
{
    if (g_hook)
        return g_hook(box);
    return box->exec();
}

void PtzModalBox::setHook(Hook hook)
{
    g_hook = std::move(hook);
}
