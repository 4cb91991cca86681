// Stock pictures the programs carry, painted at build time (artwork_painting.h).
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
// The builder's product logo: sheets with a tick beside the product's name, on a
// transparent ground (320 x 192; shown stretched in the logo panel and the About box).
QPixmap ProductLogo();
// The builder's toolbar pictures (16 x 16, transparent around the drawing), by key:
// "open", "view logs", "save", "new", "grade", "print", "help", "web help", "lt", and
// for the instructions editor "clear" and "fill".
// An unknown key gives a null picture.
QPixmap ToolbarImage(const QString& key);

}  // namespace quorvel::ui
