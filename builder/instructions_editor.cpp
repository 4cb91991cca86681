/*
 * Edits a test's instructions file in a window of its own. openFile makes sure the file exists,
 * reads it, turns its CR LF pairs into plain line breaks for the box, and puts the path into the
 * window title; editedPath later reads the path back from that title, so Save and Properties Fill
 * work only after a successful openFile. The toolbar positions call Clear, PropertiesFill or Save.
 * The last two write the whole file back with CR LF line ends. instructionsChanged_ follows every
 * edit of the box and decides whether closing asks to save.
 */
#include "instructions_editor.h"

#include <QAction>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

#include "artwork.h"
#include "form_parts.h"
#include "instructions.h"
#include "modern_toolbar.h"
#include "services.h"
#include "text_conversion.h"
#include "twips.h"

namespace quorvel::builder {

namespace {

// Converted to pixels with ui::Px; setFixedSize uses them, so the window cannot be resized.
constexpr int kViewWidth = 8400, kViewHeight = 6600;  // twips

const QString kTitle = QStringLiteral("Instructions");
// editedPath drops exactly this many characters from the title, so a title set any other way than
// by openFile gives a wrong path.
const QString kTitleLead = QStringLiteral("Instructions : ");  // 15 characters

const QString kNoFileName = QStringLiteral("No Filename entered to edit.");
const QString kCannotOpen = QStringLiteral("The instructions file could not be opened.");
const QString kCannotSave = QStringLiteral("The instructions could not be saved.");
// Shown after a write that succeeded but reported unflushed; the save still counts as done.
const QString kUnflushed = QStringLiteral(
    "The instructions were saved, but the disk did not confirm that they are stored for good.\n"
    "The change may not survive a power cut.");
const QString kSaveQuestion = QStringLiteral("Do you want to save the changes you have made?");
const QString kSaveTitle = QStringLiteral("Save Changes");

// Toolbar1, position 1 first; a button without a caption is a separator.
struct ToolbarPosition {
    const char* caption;
    const char* image;
    const char* toolTip;
};

// Entry i is position i + 1; toolbarButtonClick relies on this order (2 Clear, 3 Properties Fill,
// 5 Save).
const ToolbarPosition kToolbar[FrmInstructions::kToolbarPositions] = {
    {nullptr, nullptr, nullptr},
    {"Clear", "clear", "Clear the text from this Instruction file."},
    {"Properties Fill", "fill", "Create instructions based on Properties."},
    {nullptr, nullptr, nullptr},
    {"Save", "save", "Save this Instruction file."},
    {nullptr, nullptr, nullptr},
};

// The system's reason comes in the local 8-bit encoding.
QString OsReason(const IoStatus& status) { return QString::fromLocal8Bit(status.message.c_str()); }

}  // namespace

FrmInstructions::FrmInstructions(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmInstructions");
    setWindowTitle(kTitle);

    buildToolbar();

    instructionsBox_ = new QPlainTextEdit(this);
    instructionsBox_->setObjectName("Text1");
    instructionsBox_->setAccessibleName("Instructions");
    instructionsBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    instructionsBox_->verticalScrollBar()->setAccessibleName("Scroll the instructions");
    // Tab moves on to the next control, so that the keyboard reaches every one.
    instructionsBox_->setTabChangesFocus(true);

    doneButton_ = NewButton(this, "Done", "Command1");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, ui::Px(120), ui::Px(120));
    layout->addWidget(toolbar_);
    auto* textRow = new QVBoxLayout;
    textRow->setContentsMargins(ui::Px(120), 0, 0, 0);
    textRow->addWidget(instructionsBox_, 1);
    textRow->addWidget(doneButton_, 0, Qt::AlignRight);
    layout->addLayout(textRow, 1);

    // Tab order runs through the toolbar buttons in position order, then the text, then Done;
    // separators have no button and are skipped.
    QList<QWidget*> order;
    for (QAction* action : toolbarActions_)
        if (!action->isSeparator()) order << toolbar_->widgetForAction(action);
    order << instructionsBox_ << doneButton_;
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    // Also fires for setPlainText, which is why openFile clears the flag only after loading the
    // text.
    connect(instructionsBox_, &QPlainTextEdit::textChanged, this,
            [this] { instructionsChanged_ = true; });
    connect(doneButton_, &QPushButton::clicked, this, &QWidget::close);

    setFixedSize(ui::Px(kViewWidth), ui::Px(kViewHeight));
}

void FrmInstructions::buildToolbar() {
    toolbar_ = NewToolbar(this);
    for (int position = 1; position <= kToolbarPositions; ++position) {
        const ToolbarPosition& p = kToolbar[position - 1];
        if (!p.caption) {
            toolbarActions_[position - 1] = toolbar_->addSeparator();
            continue;
        }
        QAction* action = toolbar_->addAction(QIcon(ui::ToolbarImage(p.image)), p.caption);
        action->setToolTip(p.toolTip);
        // The position is captured by value, so each button reports its own number.
        connect(action, &QAction::triggered, this, [this, position] { toolbarButtonClick(position); });
        // Reached with Tab and pressed with the space bar, like any button.
        QWidget* button = toolbar_->widgetForAction(action);
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleName(p.caption);
        button->setAccessibleDescription(p.toolTip);
        toolbarActions_[position - 1] = action;
    }
    ApplyToolbarStyle(toolbar_, false);  // captions below the icons
}

QAction* FrmInstructions::toolbarPosition(int position) const {
    // Positions outside 1..6 give nullptr instead of reading past the array.
    if (position < 1 || position > kToolbarPositions) return nullptr;
    return toolbarActions_[position - 1];
}

void FrmInstructions::toolbarButtonClick(int position) {
    switch (position) {
    case 2: Clear(); break;
    case 3: PropertiesFill(); break;
    case 5: Save(); break;
    default: break;  // the separators
    }
}

// ---- Opening ----

bool FrmInstructions::openFile(const QString& path, const std::string& testPath) {
    // An empty path creates no file and leaves the editor as it was.
    if (path.isEmpty()) {
        ui::services().dialogs->message(messageParent(), kNoFileName);
        return false;
    }
    // The one place the builder makes a file by opening it: the instructions file
    // exists from now on, empty when it was missing.
    if (!EnsureInstructionsFile(ui::ToPath(path))) {
        ui::services().dialogs->message(messageParent(), kCannotOpen + "\n" + path);
        return false;
    }
    QString text;
    // readFile has already shown the message; testPath_, the title and the box keep their earlier
    // values.
    if (!readFile(path, &text)) return false;
    testPath_ = testPath;
    instructionsBox_->clear();
    setWindowTitle(kTitleLead + path);
    instructionsBox_->setPlainText(text);
    instructionsChanged_ = false;
    opened_ = true;
    instructionsBox_->setFocus();
    return true;
}

bool FrmInstructions::readFile(const QString& path, QString* text) {
    std::string bytes;
    if (!ReadInstructionsFile(ui::ToPath(path), &bytes)) {
        ui::services().dialogs->message(messageParent(), kCannotOpen + "\n" + path);
        return false;
    }
    *text = ui::FromFileText(InstructionsBoxText(bytes));
    return true;
}

// Messages need a visible owner: before the first show they go to the opener's window, or have no
// parent at all.
QWidget* FrmInstructions::messageParent() {
    if (isVisible()) return this;
    // Not shown yet: the window that opened the editor.
    return parentWidget() ? parentWidget()->window() : nullptr;
}

// ---- The text and the file ----

QString FrmInstructions::editedPath() const { return windowTitle().mid(kTitleLead.size()); }

// toRawText keeps U+2029 and U+2028 as separators; turning them into "\n" lets WithCrLf write them
// as CR LF.
QString FrmInstructions::boxText() const {
    // The raw text keeps no-break spaces; its paragraph ends are the line breaks.
    QString text = instructionsBox_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// The file is untouched; textChanged marks the text as changed, so closing asks to save the empty
// text.
void FrmInstructions::Clear() { instructionsBox_->clear(); }

bool FrmInstructions::SaveInstructionsFile() {
    const QString path = editedPath();
    const IoStatus status =
        WriteInstructionsFile(ui::ToPath(path), SavedInstructionsText(ui::ToFileText(boxText())));
    if (status) {
        warnIfUnflushed(status);
        return true;
    }
    ui::services().dialogs->message(messageParent(), kCannotSave + "\n" + path + "\n" + OsReason(status));
    return false;
}

void FrmInstructions::warnIfUnflushed(const IoStatus& status) {
    if (status.unflushed) ui::services().dialogs->message(messageParent(), kUnflushed);
}

void FrmInstructions::Save() {
    // Text that did not reach the file still counts as changed.
    if (SaveInstructionsFile()) instructionsChanged_ = false;
}

// Writes the file at once without asking: the box text, then the block built from the test's
// header, then a final CR LF. An empty box writes only the block and its CR LF. The box is then
// reloaded from the file, so it shows exactly what was stored.
void FrmInstructions::PropertiesFill() {
    // The settings of this editor's own test, whatever test the builder has open now.
    const std::string block = PropertiesFillBlockFor(testPath_);
    const QString path = editedPath();
    const IoStatus status = WriteInstructionsFile(
        ui::ToPath(path), FilledInstructionsText(ui::ToFileText(boxText()), block));
    if (!status) {
        ui::services().dialogs->message(messageParent(), kCannotSave + "\n" + path + "\n" + OsReason(status));
        return;
    }
    warnIfUnflushed(status);
    QString text;
    // If the reread fails, the file already holds the block but the box still shows the old text.
    if (!readFile(path, &text)) return;
    instructionsBox_->setPlainText(text);
    // Set again after setPlainText, so closing asks to save even though the file already matches
    // the box.
    instructionsChanged_ = true;
}

// ---- Closing ----

void FrmInstructions::closeEvent(QCloseEvent* event) {
    if (instructionsChanged_) {
        // Cleared before asking: answering No closes without a save, and later close events do not
        // ask again.
        instructionsChanged_ = false;
        // Enter keeps the text: Yes is the default.
        if (ui::services().dialogs->askYesNo(this, kSaveQuestion, kSaveTitle, ui::Answer::Yes) &&
            !SaveInstructionsFile()) {
            // The text is still only here: the editor stays, and asks again next time.
            instructionsChanged_ = true;
            event->ignore();
            return;
        }
    }
    // Set only when the close goes ahead; a refused save returns above without it.
    closed_ = true;
    QWidget::closeEvent(event);
}

}  // namespace quorvel::builder
