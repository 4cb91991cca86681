// Breaks a text into indented lines for fixed-pitch printouts.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// Lines of at most `width` characters (0 means 75), each led by a margin of four
// blanks plus the indent (a negative indent hangs: first line none, later lines
// -indent). Breaks only at a blank among the last ten places of a line; lines are
// joined by CR LF with none after the last.
std::string WrapText(const std::string& text, std::int16_t width, std::int16_t indent);

}  // namespace quorvel
