// Where a window shows: in the middle of its screen or of its owner.
#pragma once

class QWidget;

namespace quorvel::ui {

// Moves `window` to the middle of its screen. Errors are ignored.
void CenterForm(QWidget* window);
// Moves `window` to the middle of `owner` (of the screen when owner is null).
void CenterOnOwner(QWidget* window, QWidget* owner);

}  // namespace quorvel::ui
