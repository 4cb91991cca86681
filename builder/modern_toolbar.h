// ModernToolbar: the flat look of the builder's toolbar and where its captions go.
#pragma once

class QToolBar;
class QWidget;

namespace quorvel::builder {

// The buttons' captions beside their icons when `captionsBeside`, else below them.
// The buttons stay flat (raised only under the mouse) either way.
void ApplyToolbarStyle(QToolBar* toolbar, bool captionsBeside);

// A window's toolbar ("Toolbar1"): fixed in place, 16-pixel icons, and no pop-up menu
// of its own beyond what its window gives it.
QToolBar* NewToolbar(QWidget* window);

}  // namespace quorvel::builder
