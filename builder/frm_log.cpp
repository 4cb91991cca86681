#include "frm_log.h"

#include <algorithm>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "artwork.h"
#include "controls.h"
#include "form_parts.h"
#include "paths.h"
#include "services.h"
#include "text_conversion.h"
#include "twips.h"

namespace quorvel::builder {

namespace {

constexpr int kIconSize = 32;

// Courier New 9 point, or the system's fixed-pitch font at 9 points where Courier New
// is missing: the captions are all 16 characters wide so that the values line up.
QFont LogFont() {
    QFont font = QFontDatabase::families().contains(QStringLiteral("Courier New"))
                     ? QFont(QStringLiteral("Courier New"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    return font;
}

QFrame* NewFrame(QWidget* form, const char* name) {
    auto* frame = new QFrame(form);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

QPlainTextEdit* NewLogText(QWidget* parent) {
    auto* text = NewControl<QPlainTextEdit>(parent, "Text1", "Score log records");
    text->setReadOnly(true);
    // Read-only text still takes the focus, so that it can be scrolled and copied
    // from the keyboard; Tab leaves it.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setTabChangesFocus(true);
    text->setFocusPolicy(Qt::StrongFocus);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->verticalScrollBar()->setAccessibleName("Scroll the score log records");
    text->setFrameShape(QFrame::NoFrame);
    text->setFont(LogFont());
    QPalette palette = text->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    text->setPalette(palette);
    return text;
}

// The folder of the test at hand (the root for a test in the root folder), or the
// current working folder when there is none.
QString StartingFolder(const std::string& testPath) {
    if (testPath.empty()) return QDir::currentPath();
    const std::string folder = DirectoryOf(testPath);
    return ui::FromPath(folder.empty() && testPath.front() == '/' ? "/" : folder);
}

// A text area takes in a long text several times faster in a few long paragraphs than
// in many short ones (one per line): the lines of kRecordsPerParagraph blocks go into one paragraph,
// broken by line separators. The area shows the same lines, and gives them back with
// "\n" line ends, as with a paragraph per line.
constexpr long kRecordsPerParagraph = 16;

// Appends a piece of the log's text (Windows-1252 bytes, CR LF line ends, ending in
// the empty line of its last block) as one paragraph.
void AppendParagraph(const std::string& piece, QString* text) {
    const qsizetype start = text->size();
    text->append(ui::FromFileText(piece));
    // In place, in one pass: the text only shrinks.
    QChar* out = text->data() + start;
    const QChar* in = out;
    const QChar* const end = text->constData() + text->size();
    while (in != end) {
        const bool lineEnd = end - in >= 2 && in[0] == QLatin1Char('\r') && in[1] == QLatin1Char('\n');
        *out++ = lineEnd ? QChar(QChar::LineSeparator) : *in;
        in += lineEnd ? 2 : 1;
    }
    text->truncate(static_cast<qsizetype>(out - text->constData()));
    if (text->size() > start) (*text)[text->size() - 1] = QLatin1Char('\n');
}

}  // namespace

FrmLog::FrmLog(const std::string& testPath, QWidget* parent) : QWidget(parent), testPath_(testPath) {
    setObjectName("frmLog");
    // Fixed single border: a title with the system menu and the close box only (the
    // frame takes these hints for the child window it makes).
    setWindowFlags(windowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle("View Score Logs");
    buildControls();

    connect(driveList_, &ui::DriveComboBox::driveChanged, this, &FrmLog::driveChosen);
    connect(folderList_, &ui::FolderListBox::pathChanged, fileList_, &ui::FileListBox::setPath);
    connect(fileList_, &ui::FileListBox::fileClicked, this, &FrmLog::ShowScoreLog);
    connect(doneButton_, &QPushButton::clicked, this, &QWidget::close);

    // The lists are filled before the first activation as well.
    setStartingFolder();
    fileList_->setFocus();
}

// The controls are made in the order the Tab key visits them.
void FrmLog::buildControls() {
    iconPicture_ = new ui::PictureBox(this);
    iconPicture_->setObjectName("Image1");
    iconPicture_->setPicture(ui::ToolbarImage(QStringLiteral("view logs")));
    iconPicture_->setFixedSize(kIconSize, kIconSize);
    introLabel_ = NewLabel(this,
                           "Select the Score Log you want to view on the left. By Left-Clicking on "
                           "the .LOG file, the data will appear in the text window to the right.",
                           "Label1");
    introLabel_->setWordWrap(true);

    listsFrame_ = NewFrame(this, "Frame2");
    driveList_ = NewControl<ui::DriveComboBox>(listsFrame_, "Drive3", "Drive");
    folderList_ = NewControl<ui::FolderListBox>(listsFrame_, "Dir3", "Folder");
    fileList_ = NewControl<ui::FileListBox>(listsFrame_, "File3", "Score logs");
    fileList_->setPattern("*.log");
    auto* lists = new QVBoxLayout(listsFrame_);
    lists->addWidget(driveList_);
    lists->addWidget(folderList_);
    lists->addWidget(fileList_);
    folderList_->setFixedSize(ui::Px(3000), ui::Px(2400));
    fileList_->setFixedSize(ui::Px(3000), ui::Px(2400));

    textFrame_ = NewFrame(this, "Frame1");
    logText_ = NewLogText(textFrame_);
    auto* textLayout = new QVBoxLayout(textFrame_);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->addWidget(logText_);
    logText_->setMinimumSize(ui::Px(6000), ui::Px(5400));

    doneButton_ = NewButton(this, "&Done", "Command1");

    auto* grid = new QGridLayout(this);
    grid->addWidget(iconPicture_, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(introLabel_, 0, 1, 1, 2);
    grid->addWidget(listsFrame_, 1, 0, 1, 2);
    grid->addWidget(textFrame_, 1, 2);
    grid->addWidget(doneButton_, 2, 2, Qt::AlignRight);
    setFixedSize(sizeHint());
}

void FrmLog::setStartingFolder() {
    const QString folder = StartingFolder(testPath_);
    // A folder that is gone leaves the lists where they were.
    folderList_->setPath(folder);
    {
        const QSignalBlocker quiet(driveList_);  // the drive follows the folder, not the reverse
        driveList_->selectDriveOf(folderList_->path());
    }
    fileList_->setPath(folderList_->path());
}

void FrmLog::driveChosen(const QString& mountPoint) {
    // A drive that cannot be read is ignored: the folder list stays where it was.
    if (folderList_->setPath(CurrentFolderOfDrive(mountPoint)))
        fileList_->setPath(folderList_->path());
}

void FrmLog::ShowScoreLog(const QString& fileName) {
    logText_->clear();
    const std::string path = JoinPath(ui::ToPath(fileList_->path()), ui::ToPath(fileName));
    QString text;
    // Room for the text at once (a block takes about 130 characters), up to the size
    // of a long log: a file's length alone never reserves more.
    const qint64 records = std::min<qint64>(QFileInfo(ui::FromPath(path)).size() / 113 + 1, 100000);
    text.reserve(static_cast<qsizetype>(records * 130));
    const ScoreLogOutcome log = ForEachScoreLogTextPiece(
        path, kRecordsPerParagraph, [&text](const std::string& piece) { AppendParagraph(piece, &text); },
        reader_);
    // The whole text at once: a long log is taken in once, not line by line.
    logText_->setPlainText(text);
    if (!log.complete) ui::services().dialogs->message(this, QString::fromLatin1(kLogReadError));
}

bool FrmLog::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        // Inside the frame, the child window tells when it becomes the active one.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::windowStateChanged, this, &FrmLog::childWindowStateChanged,
                    Qt::UniqueConnection);
        break;
    case QEvent::WindowActivate:
        // On its own, the viewer is activated as a window; inside the frame the event
        // comes from the frame's own activation and is no activation of the viewer.
        if (isWindow()) setStartingFolder();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void FrmLog::childWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now) {
    if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive)) setStartingFolder();
}

void FrmLog::closeEvent(QCloseEvent* event) {
    closed_ = true;
    QWidget::closeEvent(event);
}

void FrmLog::setTestPath(const std::string& testPath) { testPath_ = testPath; }

}  // namespace quorvel::builder
