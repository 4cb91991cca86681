#include "modern_toolbar.h"

#include <QToolBar>
#include <QToolButton>

namespace quorvel::builder {

void ApplyToolbarStyle(QToolBar* toolbar, bool captionsBeside) {
    if (!toolbar) return;
    toolbar->setToolButtonStyle(captionsBeside ? Qt::ToolButtonTextBesideIcon
                                               : Qt::ToolButtonTextUnderIcon);
    for (QToolButton* button : toolbar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setAutoRaise(true);
    toolbar->update();
}

}  // namespace quorvel::builder
