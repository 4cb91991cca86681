// The builder's main window for tests: the end of the program is counted instead of
// done, and what closing windows leaves behind can be cleared away.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>

#include "instructions_editor.h"
#include "mdi_form1.h"

namespace quorvel::builder {

class RecordingFrame : public MDIForm1 {
public:
    using MDIForm1::MDIForm1;
    int ended = 0;

protected:
    void endProgram() override { ++ended; }
};

// Runs the deletions that closing windows queued.
inline void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Instructions editors opened on their own, which the next test would otherwise find.
inline void DeleteLeftInstructionsEditors() {
    FlushDeletes();
    QList<QPointer<FrmInstructions>> left;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<FrmInstructions*>(w)) left << editor;
    for (const QPointer<FrmInstructions>& editor : left) delete editor.data();
}

}  // namespace quorvel::builder
