// ModernToolbar: the flat look of the builder's toolbar and where its captions go.
#pragma once

class QToolBar;

namespace quorvel::builder {

// Mode 2 puts the buttons' captions beside their icons; any other mode (1) below
// them. The buttons stay flat (raised only under the mouse) either way.
void ApplyToolbarStyle(QToolBar* toolbar, int mode);

}  // namespace quorvel::builder
