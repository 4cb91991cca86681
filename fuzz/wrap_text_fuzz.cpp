// WrapText against its rules: every line starts with its margin, holds at most the
// width, and the lines give back the text with at most one blank dropped at each break.
#include "fuzz_support.h"
#include "wrap_text.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::int16_t width = in.Int16();
    const std::int16_t indent = in.Int16();
    std::string text = in.Rest();
    // Huge margins times many short lines would only measure memory.
    if (indent > 512 || indent < -512) text.resize(std::min<std::size_t>(text.size(), 64));
    WrapText(text, width, indent);  // any bytes

    // The rules are checked on a text without line ends of its own.
    for (char& c : text)
        if (c == '\r' || c == '\n') c = 'x';
    const std::string out = WrapText(text, width, indent);
    const std::size_t w = width <= 0 ? 75 : static_cast<std::size_t>(width);
    const std::size_t firstMargin = 4 + (indent > 0 ? indent : 0);
    const std::size_t laterMargin = 4 + static_cast<std::size_t>(indent < 0 ? -static_cast<long>(indent) : indent);

    std::size_t pos = 0;       // where the next line starts in `out`
    std::size_t consumed = 0;  // how much of `text` the lines so far gave back
    for (bool firstLine = true;; firstLine = false) {
        const std::size_t end = out.find("\r\n", pos);
        const std::string line = out.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        const std::size_t margin = firstLine ? firstMargin : laterMargin;
        fuzz::Check(line.size() >= margin && line.find_first_not_of(' ') >= margin,
                    "a line starts with its margin");
        const std::string content = line.substr(margin);
        fuzz::Check(content.size() <= w, "a line holds at most the width");
        fuzz::Check(text.compare(consumed, content.size(), content) == 0, "lines give back the text");
        consumed += content.size();
        if (end == std::string::npos) break;
        // A line shorter than the width ended at a blank, which is dropped; a broken
        // line keeps its first width - 10 characters whatever they are.
        fuzz::Check(content.size() + 10 >= w, "a broken line keeps width - 10 characters");
        if (content.size() < w) {
            fuzz::Check(consumed < text.size() && text[consumed] == ' ', "only a blank is dropped");
            ++consumed;
        }
        pos = end + 2;
    }
    fuzz::Check(consumed == text.size(), "the whole text is kept");
    return 0;
}
