#include "font_warmup.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace quorvel::ui {

FontConfigurationWarmUp::FontConfigurationWarmUp() {
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: the fonts are read when the first window needs them.
    }
}

FontConfigurationWarmUp::~FontConfigurationWarmUp() { finish(); }

void FontConfigurationWarmUp::finish() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace quorvel::ui
