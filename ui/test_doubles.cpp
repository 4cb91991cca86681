// Scripted and recording doubles of the services.
#include "test_doubles.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace quorvel::ui {

namespace {

// Pops the oldest scripted value, or returns `otherwise` once the script is used up; this is where
// each double's unscripted default (No, cancelled, fallback) comes from.
template <typename T>
T TakeFront(std::deque<T>& queue, T otherwise) {
    if (queue.empty()) return otherwise;
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

}  // namespace

void ScriptedDialogs::message(QWidget*, const QString& text, const QString& title) {
    const Shown record{QStringLiteral("message"), text, title, {}, {}};
    shown.push_back(record);
    if (onShow) onShow(record);
}

bool ScriptedDialogs::askYesNo(QWidget*, const QString& text, const QString& title,
                               Answer defaultAnswer) {
    // The default answer is recorded so a test can check what Enter would give.
    const Shown record{QStringLiteral("yesno"), text, title, {}, {}, defaultAnswer};
    shown.push_back(record);
    if (onShow) onShow(record);
    return TakeFront(yesNoAnswers, false);
}

Answer ScriptedDialogs::askYesNoCancel(QWidget*, const QString& text, const QString& title) {
    // Yes is recorded because it is what Enter gives in this box.
    const Shown record{QStringLiteral("yesnocancel"), text, title, {}, {}, Answer::Yes};
    shown.push_back(record);
    if (onShow) onShow(record);
    // When the script is used up this answers No, not Cancel.
    return TakeFront(yesNoCancelAnswers, Answer::No);
}

std::optional<QString> ScriptedDialogs::inputText(QWidget*, const QString& prompt,
                                                  const QString& title, const QString& defaultText,
                                                  const QPoint& topLeft) {
    const Shown record{QStringLiteral("input"), prompt, title, defaultText, topLeft};
    shown.push_back(record);
    if (onShow) onShow(record);
    // An empty script cancels. A queued std::nullopt also cancels, so a test can cancel one box
    // and answer the next.
    if (inputAnswers.empty()) return std::nullopt;
    const std::optional<QString> answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::fileDialog(const QString& kind, const QString& caption, const QString& path,
                                    const QString& filter, std::deque<QString>& answers) {
    const Shown record{kind, caption, filter, path, {}};
    shown.push_back(record);
    if (onShow) onShow(record);
    return TakeFront(answers, QString());
}

QString ScriptedDialogs::saveFileName(QWidget*, const QString& caption, const QString& proposedPath,
                                      const QString& filter, QString* selectedFilter) {
    const QString answer = fileDialog(QStringLiteral("save"), caption, proposedPath, filter, saveAnswers);
    // A filter answer is taken only when the dialog was answered, so a cancelled save leaves the
    // next filter queued. It is popped even without `selectedFilter`, which keeps the filters in
    // step with the answered dialogs.
    if (!answer.isEmpty() && !saveFilterAnswers.empty()) {
        if (selectedFilter) *selectedFilter = saveFilterAnswers.front();
        saveFilterAnswers.pop_front();
    }
    return answer;
}

QString ScriptedDialogs::openFileName(QWidget*, const QString& caption, const QString& folder,
                                      const QString& filter) {
    return fileDialog(QStringLiteral("open"), caption, folder, filter, openAnswers);
}

QString ScriptedDialogs::folderName(QWidget*, const QString& caption, const QString& folder) {
    return fileDialog(QStringLiteral("folder"), caption, folder, {}, folderAnswers);
}

QStringList ScriptedDialogs::messages() const {
    QStringList texts;
    for (const Shown& box : shown)
        if (box.kind == QLatin1String("message")) texts << box.text;
    return texts;
}

double ScriptedRandom::next() {
    ++drawn;
    return TakeFront(values, fallback);
}

std::uint64_t ScriptedRandom::uniqueNumber() {
    // Scripted numbers 5 and 9 give 5, then 9, then 10 and 11, counting on from the last one
    // given.
    lastUnique = uniqueNumbers.empty() ? lastUnique + 1 : TakeFront(uniqueNumbers, lastUnique);
    return lastUnique;
}

bool ManualTicker::fire() {
    // A stopped ticker (interval 0 or below) emits nothing, as a timer that is off would.
    if (interval_ <= 0) return false;
    emit tick();
    return true;
}

Ticker* ManualTickerFactory::createTicker(QObject* parent) {
    auto* ticker = new ManualTicker(parent);
    created.push_back(ticker);
    return ticker;
}

int ScriptedModals::exec(QDialog* dialog) {
    if (!dialog) return QDialog::Rejected;
    const QString name = dialog->objectName();
    shown << name;
    // The handler may delete the window, so every later access goes through the guard and ends
    // with Rejected once the window is gone.
    QPointer<QDialog> guard(dialog);
    QPointer<QWidget> previous(QApplication::activeWindow());
    const bool deleteOnClose = dialog->testAttribute(Qt::WA_DeleteOnClose);
    // Delete-on-close is switched off so that a reject() or close() in the handler cannot destroy
    // the window before result() is read. It is restored in effect by the delete below.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // 0 is QDialog::Rejected, so a window hidden without accept() reports Rejected.
    dialog->setResult(0);

    // Shown as the modal window would be; the pending events make it the active window.
    dialog->show();
    dialog->activateWindow();
    QCoreApplication::processEvents();

    Handler handler;
    // The queued handler for the objectName comes first, then the `always` one, then `fallback`.
    // An empty handler leaves the window to be rejected below.
    auto queued = handlers.find(name);
    if (queued != handlers.end() && !queued->second.empty()) {
        handler = std::move(queued->second.front());
        queued->second.pop_front();
    } else if (auto always_ = always.find(name); always_ != always.end()) {
        handler = always_->second;
    } else {
        handler = fallback;
    }
    if (handler && guard) handler(guard.data());

    if (!guard) return QDialog::Rejected;
    if (guard->isVisible()) guard->reject();
    // hide() runs in case reject() left the window visible.
    if (guard && guard->isVisible()) guard->hide();
    if (!guard) return QDialog::Rejected;
    const int result = guard->result();
    // As after a real modal window, the window that was active before gets the focus
    // back when events are next processed.
    if (previous && previous != guard && previous->isVisible()) previous->activateWindow();
    // The window is deleted only after its result has been read.
    if (deleteOnClose) delete guard.data();
    return result;
}

}  // namespace quorvel::ui
