// Stock pictures the programs carry, painted at run time.
#pragma once

#include <QPixmap>

namespace quorvel::ui {

// The logo shown for a test that has none (241 x 225, the size of the logo preview).
QPixmap StockLogo();
// The picture over the upper part of the About box (480 x 200).
QPixmap AboutArtwork();
// A quiet paper texture that tiles seamlessly (128 x 128); dark text stays readable on it.
QPixmap TextureTile();
// The verdict icons (32 x 32, transparent around the mark).
QPixmap CorrectIcon();
QPixmap IncorrectIcon();
// The windows' icon (32 x 32).
QPixmap ProgramIcon();

}  // namespace quorvel::ui
