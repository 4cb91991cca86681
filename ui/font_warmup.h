// Reading the system's font configuration takes a program most of its start-up work
// before the first window can show text. FontConfigurationWarmUp reads it on a thread
// of its own while the application connects to the display and loads its plugins.
#pragma once

#include <thread>

namespace quorvel::ui {

class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();  // starts reading
    ~FontConfigurationWarmUp();  // waits for it
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

    // Waits until the configuration is read: call it before the first window is made,
    // so that the window's fonts find it ready instead of reading it a second time.
    void finish();

private:
    std::thread thread_;
};

}  // namespace quorvel::ui
