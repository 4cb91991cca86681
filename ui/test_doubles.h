// Scripted and recording doubles of the services, for tests.
#pragma once

#include "print_job.h"
#include "services.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quorvel::ui {

// Records every box and answers from a script. An unscripted Yes/No, or
// Yes/No/Cancel, answers No; an unscripted input box is cancelled; an unscripted save
// dialog is cancelled.
// onMessage, when set, runs while a message "is shown" (a modal box is open).
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;  // "message", "yesno", "yesnocancel", "input", "save", "open", "folder"
        QString text;  // the text or prompt (the caption of a save dialog)
        QString title;  // (the filter of a file dialog)
        QString defaultText;  // (the proposed path of a save dialog, the folder of an open or folder one)
        QPoint position;
        Answer defaultAnswer = Answer::No;  // what Enter gives in a question box
    };
    std::vector<Shown> shown;
    std::deque<bool> yesNoAnswers;
    std::deque<Answer> yesNoCancelAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<QString> saveAnswers;
    // The filter each answered save dialog reports as chosen, in turn; when none is left,
    // the filter the dialog was handed stays.
    std::deque<QString> saveFilterAnswers;
    std::deque<QString> openAnswers;
    std::deque<QString> folderAnswers;
    std::function<void(const Shown&)> onShow;

    void message(QWidget*, const QString& text, const QString& title) override;
    bool askYesNo(QWidget*, const QString& text, const QString& title = {},
                  Answer defaultAnswer = Answer::No) override;
    Answer askYesNoCancel(QWidget*, const QString& text, const QString& title = {}) override;
    std::optional<QString> inputText(QWidget*, const QString& prompt, const QString& title,
                                     const QString& defaultText, const QPoint& topLeft) override;
    QString saveFileName(QWidget*, const QString& caption, const QString& proposedPath,
                         const QString& filter, QString* selectedFilter = nullptr) override;
    QString openFileName(QWidget*, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString folderName(QWidget*, const QString& caption, const QString& folder) override;
    // The texts of the message boxes shown, in order.
    QStringList messages() const;

private:
    QString fileDialog(const QString& kind, const QString& caption, const QString& path,
                       const QString& filter, std::deque<QString>& answers);
};

class FixedClock : public Clock {
public:
    QDateTime current = QDateTime(QDate(2026, 3, 14), QTime(15, 45, 12));
    QDateTime now() const override { return current; }
};

// Returns the scripted values in turn, then `fallback`.
class ScriptedRandom : public RandomSource {
public:
    std::deque<double> values;
    double fallback = 0.0;
    int drawn = 0;
    double next() override;
    // uniqueNumber() gives these in turn, then counts on from the last one given.
    std::deque<std::uint64_t> uniqueNumbers;
    std::uint64_t lastUnique = 0x0123456789abcdefULL;
    std::uint64_t uniqueNumber() override;
};

// A ticker that ticks only when the test calls fire().
class ManualTicker : public Ticker {
    Q_OBJECT
public:
    using Ticker::Ticker;
    void setInterval(int milliseconds) override { interval_ = milliseconds; }
    int interval() const override { return interval_; }
    // Emits one tick when running (interval > 0); returns whether it ticked.
    bool fire();

private:
    int interval_ = 0;
};

class ManualTickerFactory : public TickerFactory {
public:
    std::vector<ManualTicker*> created;  // owned by their parents
    Ticker* createTicker(QObject* parent) override;
    ManualTicker* last() const { return created.empty() ? nullptr : created.back(); }
};

class RecordingSound : public SoundPlayer {
public:
    QStringList played;
    void play(const QString& path) override { played << path; }
};

class RecordingPrinter : public Printer {
public:
    std::vector<PrintJob> jobs;
    QList<QWidget*> windowImages;
    PrintOutcome outcome = PrintOutcome::Printed;
    PrintOutcome printJob(QWidget*, const PrintJob& job, const QString&) override {
        jobs.push_back(job);
        return outcome;
    }
    PrintOutcome printWindowImage(QWidget* window, const QString&) override {
        windowImages << window;
        return outcome;
    }
    // The jobs saved as PDF files, and the paths proposed for them.
    std::vector<PrintJob> pdfJobs;
    QStringList proposedPdfPaths;
    PrintOutcome saveJobAsPdf(QWidget*, const PrintJob& job, const QString& proposedPath) override {
        pdfJobs.push_back(job);
        proposedPdfPaths << proposedPath;
        return outcome;
    }
    QStringList fontNames() const override { return {QStringLiteral("Courier")}; }
};

class RecordingShell : public Shell {
public:
    QStringList opened;
    void openDocument(const QString& target) override { opened << target; }
};

class RecordingProcesses : public ProcessStarter {
public:
    struct Started { QString program; QStringList arguments; QString workingFolder; };
    std::vector<Started> started;
    bool result = true;
    bool start(const QString& program, const QStringList& arguments,
               const QString& workingFolder) override {
        started.push_back({program, arguments, workingFolder});
        return result;
    }
};

// Runs a modal window by showing it and handing it to the handler registered for
// its objectName (or `fallback`), which drives its controls; a window still open
// afterwards is closed (rejected). Records the objectName of every window run.
// Pending events are processed after the window is shown, so it becomes the active
// window (its activation handlers run) before the handler drives it; when it has
// closed, the window that was active before is asked to become active again, which
// happens the next time events are processed, as after a real modal window. A window
// with Qt::WA_DeleteOnClose is deleted before exec returns, as QDialog::exec does.
class ScriptedModals : public ModalRunner {
public:
    using Handler = std::function<void(QDialog*)>;
    QStringList shown;
    std::map<QString, std::deque<Handler>> handlers;  // used once each, in order
    std::map<QString, Handler> always;                // used whenever no queued one is left
    Handler fallback;
    int exec(QDialog* dialog) override;
};

// Every double at once, installed for the lifetime of the object.
struct TestServices {
    ScriptedDialogs dialogs;
    FixedClock clock;
    ScriptedRandom random;
    ManualTickerFactory tickers;
    RecordingSound sound;
    RecordingPrinter printer;
    RecordingShell shell;
    RecordingProcesses processes;
    ScriptedModals modals;
    ScopedServices scope{Services{&dialogs, &clock, &random, &tickers, &sound, &printer,
                                  &shell, &processes, &modals}};
};

}  // namespace quorvel::ui
