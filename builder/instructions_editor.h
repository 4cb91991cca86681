// The instructions editor: the text a test's taker reads before the test, typed by
// hand or composed from the test's saved settings ("Properties Fill").
#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <string>

class QAction;
class QCloseEvent;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace quorvel {
struct IoStatus;
}

namespace quorvel::builder {

class FrmInstructions : public QWidget {
    Q_OBJECT
public:
    // Toolbar1's six positions; buttons have no keys, a click goes by position.
    static constexpr int kToolbarPositions = 6;

    explicit FrmInstructions(QWidget* parent = nullptr);

    // Edit: opens the editor on the instructions file at `path` (made empty when
    // missing) of the test at `testPath`, or reads it again when the editor is open,
    // replacing the text without a question; whoever asked then shows it. An empty
    // path, or one that is no regular file or cannot be made or read, is reported
    // (over the editor when shown, else over the window that made it) and leaves the
    // editor as it was; false then. The editor belongs to that test from then on:
    // Properties Fill reads that test's header and no other.
    bool openFile(const QString& path, const std::string& testPath);

    // The toolbar's buttons.
    void Clear();           // "Clear": empties the text
    void PropertiesFill();  // "Properties Fill": the settings' block appended and read back
    void Save();            // "Save": SaveInstructionsFile, then the text counts as unchanged
    // Writes the text and a line end to the file named by the title. A failure is
    // reported (the old file stays as it was); false then.
    bool SaveInstructionsFile();

    // A click on Toolbar1's button at `position` (1 to 6).
    void toolbarButtonClick(int position);
    // What stands at Toolbar1's `position` (1 to 6): a button's action or a separator.
    QAction* toolbarPosition(int position) const;

    // The file being edited: the title without "Instructions : ".
    QString editedPath() const;
    // The test whose instructions these are.
    const std::string& testPath() const { return testPath_; }
    // InstructionsChanged: set by every change of the text, cleared by Edit's load and
    // by Save.
    bool instructionsChanged() const { return instructionsChanged_; }
    // Opened on a file and not closed since.
    bool isOpen() const { return opened_ && !closed_; }

protected:
    // Done, the close box or the main window closing: the save question when the text
    // changed. A save that fails keeps the editor open, with its text.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    // The file at `path` as the box shows it; a failure is reported.
    bool readFile(const QString& path, QString* text);
    QString boxText() const;
    // A save that reached the file although its folder could not be flushed says so.
    void warnIfUnflushed(const IoStatus& status);
    QWidget* messageParent();

    QToolBar* toolbar_;
    QPlainTextEdit* instructionsBox_;
    QPushButton* doneButton_;
    std::array<QAction*, kToolbarPositions> toolbarActions_{};
    std::string testPath_;
    bool instructionsChanged_ = false;
    bool opened_ = false;
    bool closed_ = false;
};

}  // namespace quorvel::builder
