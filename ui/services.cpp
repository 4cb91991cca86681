// The service registry and the modal and shell helpers.
#include "services.h"

#include <QDialog>

namespace quorvel::ui {

const char* const kMakerWebSite = "https://www.example.org/quorvel/";

Services& services() {
    // The static is built from RealServices() on the first call only; every later caller and every
    // ScopedServices reads and changes this one object.
    static Services current = RealServices();
    return current;
}

// previous_ copies all nine pointers before any is replaced, so nested scopes put things back
// correctly when they are destroyed in the reverse order of their creation.
ScopedServices::ScopedServices(const Services& replacement) : previous_(services()) {
    Services& s = services();
    if (replacement.dialogs) s.dialogs = replacement.dialogs;
    if (replacement.clock) s.clock = replacement.clock;
    if (replacement.random) s.random = replacement.random;
    if (replacement.tickers) s.tickers = replacement.tickers;
    if (replacement.sound) s.sound = replacement.sound;
    if (replacement.printer) s.printer = replacement.printer;
    if (replacement.shell) s.shell = replacement.shell;
    if (replacement.processes) s.processes = replacement.processes;
    if (replacement.modals) s.modals = replacement.modals;
}

// Restores the whole set, including any service swapped directly in services() while the scope
// lived.
ScopedServices::~ScopedServices() { services() = previous_; }

int ExecModal(QDialog* dialog) { return services().modals->exec(dialog); }

void LaunchDocument(QWidget* /*owner*/, const QString& target) {
    services().shell->openDocument(target);
}

}  // namespace quorvel::ui
