// The service registry, the modal and shell helpers and the print job builder.
#include "services.h"

#include <QDialog>

namespace quorvel::ui {

const char* const kMakerWebSite = "https://www.example.org/quorvel/";

Services& services() {
    static Services current = RealServices();
    return current;
}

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

ScopedServices::~ScopedServices() { services() = previous_; }

int ExecModal(QDialog* dialog) { return services().modals->exec(dialog); }

void LaunchDocument(QWidget* /*owner*/, const QString& target) {
    services().shell->openDocument(target);
}

void PrintJobBuilder::printLine(const QString& text) {
    PrintItem item = font_;
    item.text = text;
    item.endsLine = true;
    job_.items.append(item);
}

void PrintJobBuilder::printOnLine(const QString& text) {
    PrintItem item = font_;
    item.text = text;
    item.endsLine = false;
    job_.items.append(item);
}

QList<QList<PrintItem>> PrintLines(const QList<PrintItem>& items) {
    QList<QList<PrintItem>> lines;
    QList<PrintItem> current;
    auto endLine = [&] {
        lines.append(current);
        current.clear();
    };
    for (const PrintItem& item : items) {
        QString text = item.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QStringList parts = text.split(QLatin1Char('\n'));
        for (int i = 0; i < parts.size(); ++i) {
            const bool last = i == parts.size() - 1;
            const bool breaks = !last || item.endsLine;
            // An empty piece only stands for an empty line.
            if (!parts[i].isEmpty() || (current.isEmpty() && breaks)) {
                PrintItem piece = item;
                piece.text = parts[i];
                piece.endsLine = false;
                current.append(piece);
            }
            if (breaks) endLine();
        }
    }
    if (!current.isEmpty()) endLine();
    return lines;
}

}  // namespace quorvel::ui
