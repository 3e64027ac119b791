#ifndef PTZMODALBOX_H
#define PTZMODALBOX_H

#include <functional>

class QMessageBox;

// Runs the preset dialogs' modal questions and hints. Tests answer through
// the hook instead of the user (an empty hook restores the user); the hook
// gets the box, so it can read what was asked. GUI thread only.
class PtzModalBox {
public:
    static int run(QMessageBox* box);

    using Hook = std::function<int(QMessageBox* box)>;
    static void setHook(Hook hook);
};

#endif // PTZMODALBOX_H
