// The outside effects of both programs, each behind a small service.
//
// Views never call QMessageBox, QTimer, QDateTime::currentDateTime, a random
// generator, the sound device, the printer, the desktop shell or QProcess directly:
// they go through services(). Tests install doubles (see ui/test_doubles.h).
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace quorvel::ui {

struct PrintJob;  // print_job.h

// The answers of a question box.
enum class Answer { Yes, No, Cancel };

// Message boxes, the input box and the open- and save-file dialogs.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box with an OK button. `text` may hold several lines joined by "\n".
    virtual void message(QWidget* parent, const QString& text, const QString& title = {}) = 0;
    // A message box with Yes and No; true for Yes. Enter gives `defaultAnswer` (Yes or
    // No); Escape gives No.
    virtual bool askYesNo(QWidget* parent, const QString& text, const QString& title = {},
                          Answer defaultAnswer = Answer::No) = 0;
    // A message box with Yes, No and Cancel: Enter gives Yes, Escape gives Cancel.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text, const QString& title = {}) = 0;
    // An input box whose top-left corner is at `topLeft` (screen coordinates).
    // Returns nothing when cancelled.
    virtual std::optional<QString> inputText(QWidget* parent, const QString& prompt,
                                             const QString& title, const QString& defaultText,
                                             const QPoint& topLeft) = 0;
    // A save dialog proposing `proposedPath`; an empty result means cancelled. With
    // `selectedFilter`, the dialog starts on the filter it names (when it is one of
    // `filter`'s) and sets it to the filter chosen.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& proposedPath,
                                 const QString& filter, QString* selectedFilter = nullptr) = 0;
    // An open dialog starting in `folder`; an empty result means cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    // A folder dialog starting in `folder`; an empty result means cancelled.
    virtual QString folderName(QWidget* parent, const QString& caption, const QString& folder) = 0;
};

// The date and time of day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// A uniform source of values u with 0 <= u < 1.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
    // A number that differs from one call to the next and from one start of the
    // program to the next (next() repeats its sequence after every start): what names
    // one attempt apart from every other.
    virtual std::uint64_t uniqueNumber() = 0;
};

// A periodic timer: interval in milliseconds, 0 stops it; emits tick().
class Ticker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
signals:
    void tick();
};

class TickerFactory {
public:
    virtual ~TickerFactory() = default;
    virtual Ticker* createTicker(QObject* parent) = 0;  // owned by parent
};

// Plays a wave file asynchronously. A file that is missing or unplayable is silent;
// a sound asked for while another plays is dropped.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString& path) = 0;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

// Printing on the default printer. When the system has no printer the output becomes
// a PDF whose name a save dialog asks for, proposing a file in `pdfFolder`; Cancel
// prints nothing. A failure is shown to the user in a message that names it.
class Printer {
public:
    virtual ~Printer() = default;
    virtual PrintOutcome printJob(QWidget* parent, const PrintJob& job, const QString& pdfFolder) = 0;
    // Prints an image of `window`'s client area as it looks on the screen.
    virtual PrintOutcome printWindowImage(QWidget* window, const QString& pdfFolder) = 0;
    // Saves `job` as a PDF file whose name a save dialog asks for, proposing
    // `proposedPath` (".pdf" is added to a name without an extension); Cancel saves
    // nothing. The file appears whole or not at all: a failure leaves what was there and
    // is shown in a message that names it.
    virtual PrintOutcome saveJobAsPdf(QWidget* parent, const PrintJob& job, const QString& proposedPath) = 0;
    virtual QStringList fontNames() const = 0;
};

// The desktop's open-document service (a file path or a web address).
class Shell {
public:
    virtual ~Shell() = default;
    virtual void openDocument(const QString& target) = 0;
};

// Starts a program as a new process, keeping no link to it.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    virtual bool start(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) = 0;
};

// Shows a window modally and returns when it is closed or hidden (QDialog::exec's
// result). Tests replace it to drive the window without an event loop of its own.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual int exec(QDialog* dialog) = 0;
};

struct Services {
    Dialogs* dialogs = nullptr;
    Clock* clock = nullptr;
    RandomSource* random = nullptr;
    TickerFactory* tickers = nullptr;
    SoundPlayer* sound = nullptr;
    Printer* printer = nullptr;
    Shell* shell = nullptr;
    ProcessStarter* processes = nullptr;
    ModalRunner* modals = nullptr;
};

// The services in use: the real ones unless a test has replaced some.
Services& services();
// The real services (what services() holds at start).
Services RealServices();

// Replaces some services for the lifetime of this object; fields left null keep
// the current service.
class ScopedServices {
public:
    explicit ScopedServices(const Services& replacement);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services previous_;
};

// Shows `dialog` modally through services().modals.
int ExecModal(QDialog* dialog);

// Asks the shell to open `target` with its default program; the outcome is ignored.
void LaunchDocument(QWidget* owner, const QString& target);

// The maker's web site.
extern const char* const kMakerWebSite;

}  // namespace quorvel::ui
