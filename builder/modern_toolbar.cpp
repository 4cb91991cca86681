/*
 * NewToolbar makes the builder's fixed toolbar with 16-pixel icons and its context menu blocked.
 * ApplyToolbarStyle then places the captions and flattens the buttons, and can run again whenever
 * the caption place changes.
 */
#include "modern_toolbar.h"

#include <QToolBar>
#include <QToolButton>

namespace quorvel::builder {

void ApplyToolbarStyle(QToolBar* toolbar, bool captionsBeside) {
    if (!toolbar) return;
    toolbar->setToolButtonStyle(captionsBeside ? Qt::ToolButtonTextBesideIcon
                                               : Qt::ToolButtonTextUnderIcon);
    // Each call searches the toolbar's direct child buttons afresh, so buttons added since the
    // last call are flattened too.
    for (QToolButton* button : toolbar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setAutoRaise(true);
    toolbar->update();
}

QToolBar* NewToolbar(QWidget* window) {
    auto* toolbar = new QToolBar("Toolbar", window);
    toolbar->setObjectName("Toolbar1");
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    return toolbar;
}

}  // namespace quorvel::builder
