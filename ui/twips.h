// Twips, the unit the windows' layouts are written in.
#pragma once

namespace quorvel::ui {

// Twips (1440 to the inch) to pixels at 96 dpi: 15 twips to a pixel, rounded.
constexpr int Px(double twips) { return static_cast<int>(twips / 15.0 + (twips >= 0 ? 0.5 : -0.5)); }

}  // namespace quorvel::ui
