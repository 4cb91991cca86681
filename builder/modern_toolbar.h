// ModernToolbar: the flat look of the builder's toolbar and where its captions go.
#pragma once

class QToolBar;

namespace quorvel::builder {

// The buttons' captions beside their icons when `captionsBeside`, else below them.
// The buttons stay flat (raised only under the mouse) either way.
void ApplyToolbarStyle(QToolBar* toolbar, bool captionsBeside);

}  // namespace quorvel::builder
