// Line wrapping for fixed-pitch printouts.
#include "wrap_text.h"

namespace quorvel {

std::string WrapText(const std::string& text, std::int16_t widthIn, std::int16_t indent) {
    constexpr std::size_t kMargin = 4;
    // 0 means the default 75; a negative width is taken the same way.
    const long width = widthIn <= 0 ? 75 : widthIn;
    const std::size_t first = indent >= 0 ? static_cast<std::size_t>(indent) : 0;
    const std::size_t later = indent >= 0 ? static_cast<std::size_t>(indent)
                                          : static_cast<std::size_t>(-static_cast<long>(indent));
    const std::size_t w = static_cast<std::size_t>(width);

    if (text.size() <= w) return std::string(kMargin + first, ' ') + text;

    // The line takes the first width - 10 characters as they are and looks for a blank
    // among positions width - 9 .. width. For widths under 10 the search starts at
    // position 1, so every line still takes at least one character.
    const std::size_t fixed = w > 10 ? w - 10 : 0;
    std::string out;
    out.reserve(text.size() + 64);
    std::size_t pos = 0;  // start of the rest R in `text`
    bool firstLine = true;
    while (true) {
        out.append(kMargin + (firstLine ? first : later), ' ');
        firstLine = false;
        out.append(text, pos, fixed);
        std::size_t used = fixed;
        for (std::size_t i = fixed; i < w; ++i) {  // R has more than w characters here
            used = i + 1;
            const char c = text[pos + i];
            if (c == ' ') break;  // the blank ends the line and is dropped
            out += c;
        }
        out += "\r\n";
        pos += used;
        if (text.size() - pos <= w) {
            out.append(kMargin + later, ' ');
            out.append(text, pos, std::string::npos);
            return out;
        }
    }
}

}  // namespace quorvel
