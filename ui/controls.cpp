// Picture boxes and the file, folder and drive lists.
#include "controls.h"

#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextCursor>

#include <algorithm>
#include <limits>
#include <string>

#include "paths.h"
#include "text_conversion.h"

namespace quorvel::ui {
namespace {

// An existing folder that can be listed, as a clean absolute path; empty otherwise.
QString ListableFolder(const QString& folder) {
    // A name of only blanks is refused up front rather than being looked up as a relative path.
    if (folder.trimmed().isEmpty()) return {};
    const QFileInfo info(folder);
    // Listing needs read permission for the names and execute permission to enter the folder; a
    // file, a missing path or either permission lacking gives empty.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) return {};
    // cleanPath drops "." and ".." segments and doubled slashes, so "/home/a/../b/" becomes
    // "/home/b"; setPath compares these strings to tell whether the folder changed.
    return QDir::cleanPath(info.absoluteFilePath());
}

bool LessIgnoringCase(const QString& a, const QString& b) {
    // Case-insensitive order with a case-sensitive tie-break, so names differing only in case
    // still get a fixed order: "apple", "B", "b".
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

}  // namespace

// ---- PictureBox ----

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
    setAccessibleName(QStringLiteral("Picture"));
    // A one-pixel minimum lets layouts shrink the box freely, since the picture is stretched to
    // whatever size the box gets.
    setMinimumSize(1, 1);
}

bool PictureBox::loadPicture(const QString& path) {
    // An empty path fails at once, leaving the shown picture and its file name as they were.
    if (path.isEmpty()) return false;
    // The bytes come through the core: a pipe named like a picture is refused without
    // waiting for a writer, a device is never read, and a file larger than any picture
    // is not read at all. The picture is then recognised by its content.
    const std::string file = ToPath(path);
    std::string bytes;
    // Any refusal here, like a decoding failure below, returns false with the old picture and file
    // name untouched.
    if (!IsRegularFileWithin(file, kMaxPictureBytes) ||
        !ReadWholeFile(file, &bytes, static_cast<std::size_t>(kMaxPictureBytes)))
        return false;
    QPixmap loaded;
    // The format is recognised from the bytes themselves, so the file's extension plays no part.
    if (!loaded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                             static_cast<uint>(bytes.size())))
        return false;
    // Only a decoded picture replaces the old one; file_ records where it came from.
    picture_ = loaded;
    file_ = path;
    setAccessibleDescription(QFileInfo(path).fileName());
    update();
    return true;
}

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    // A picture given directly has no file, so the file name and the accessible description of the
    // old one are cleared.
    file_.clear();
    setAccessibleDescription({});
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(contentsRect(), picture_);  // stretched, inside the border
    }
    // The frame is drawn last so the stretched picture cannot cover it.
    drawFrame(&painter);
}

// ---- FileListBox ----

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAccessibleName(QStringLiteral("Files"));
    // itemClicked reports mouse clicks only; selection moved by keys is reported from
    // keyPressEvent.
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit fileClicked(item->text()); });
}

void FileListBox::setPattern(const QString& pattern) {
    pattern_ = pattern;
    // The pattern is kept even before any folder is set; setPath lists with it later.
    if (!path_.isEmpty()) refresh();
}

bool FileListBox::setPath(const QString& folder) {
    const QString listable = ListableFolder(folder);
    // A folder that cannot be listed leaves the old path and its listing in place.
    if (listable.isEmpty()) return false;
    path_ = listable;
    refresh();
    return true;
}

void FileListBox::refresh() {
    // Cleared first, so an empty path_ leaves an empty list.
    clear();
    if (path_.isEmpty()) return;
    QStringList filters;
    // "*.tst; *.txt" gives the filters "*.tst" and "*.txt"; an empty pattern or one of only
    // semicolons falls back to "*".
    for (const QString& part : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        filters << part.trimmed();
    if (filters.isEmpty()) filters << QStringLiteral("*");
    // Name filters match regardless of letter case: "*.tst" lists "ALGEBRA.TST" too.
    // Only regular files, and links to them, are offered: a pipe, a device or a socket
    // named like a test is no file to choose (isFile() follows links, and is false
    // for all of those, and for a link that leads nowhere).
    QStringList names;
    // QDir::Hidden makes names starting with a dot appear as well.
    for (const QFileInfo& entry : QDir(path_).entryInfoList(filters, QDir::Files | QDir::Hidden))
        if (entry.isFile()) names << entry.fileName();
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    addItems(names);
    // No row starts current or selected, so the first arrow key selects a row, which keyPressEvent
    // reports as a new file.
    setCurrentItem(nullptr);
    clearSelection();
}

QString FileListBox::selectedFileName() const {
    const QList<QListWidgetItem*> chosen = selectedItems();
    // With single selection there is at most one chosen row; none gives an empty name.
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    // The selection is compared before and after the base handling, so arrows, Home or End report
    // a new file like a click, while keys that leave the selection alone, or clear it, emit
    // nothing.
    const QString before = selectedFileName();
    QListWidget::keyPressEvent(event);
    const QString after = selectedFileName();
    if (!after.isEmpty() && after != before) emit fileClicked(after);
}

// ---- FolderListBox ----

namespace {

// Paints each row of a folder list indented by its depth.
class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Only a copy of the option is narrowed; the base delegate then draws icon, text and
        // highlight inside the shifted rectangle.
        QStyleOptionViewItem shifted(option);
        shifted.rect.setLeft(option.rect.left() + indent(option, index));
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The hint grows by the same indent so a deep row's name is not clipped and the list's
        // scroll width covers it.
        size.rwidth() += indent(option, index);
        return size;
    }

private:
    // One step is a little over half an icon, so each level's icon sits under the
    // name of the level above.
    static int indent(const QStyleOptionViewItem& option, const QModelIndex& index) {
        // A 16-pixel icon gives a step of 10, so a row at depth 3 starts 30 pixels to the right.
        const int step = option.decorationSize.width() / 2 + 2;
        return step * index.data(FolderListBox::DepthRole).toInt();
    }
};

// The folders from the root down to `folder` (a clean absolute path), root first.
QStringList WayDownTo(const QString& folder) {
    // Built upward by prepending: "/home/user/tests" gives "/", "/home", "/home/user",
    // "/home/user/tests".
    QStringList way{folder};
    while (!QDir(way.front()).isRoot()) {
        const QString above = QDir::cleanPath(way.front() + QStringLiteral("/.."));
        // If ".." no longer changes the path the loop stops, so it ends even where isRoot never
        // holds.
        if (above == way.front()) break;
        way.prepend(above);
    }
    return way;
}

}  // namespace

FolderListBox::FolderListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAccessibleName(QStringLiteral("Folders"));
    // The delegate is parented to the list, which owns and deletes it.
    setItemDelegate(new IndentingDelegate(this));
    // Small icons, the same size for open and closed folders.
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    setIconSize(QSize(icon, icon));
    // A double-click enters the row's folder; a single click only selects it.
    connect(this, &QListWidget::itemDoubleClicked, this, &FolderListBox::enter);
}

QListWidgetItem* FolderListBox::addFolderRow(const QString& folder, int depth, Place place) {
    const bool root = QDir(folder).isRoot();
    // A root has no file name of its own, so its whole path ("/") is shown.
    const QString name = root ? folder : QFileInfo(folder).fileName();
    auto* row = new QListWidgetItem(name, this);
    // PathRole carries the full path that enter and selectedPath read; DepthRole is what the
    // delegate indents by.
    row->setData(PathRole, folder);
    row->setData(DepthRole, depth);
    row->setData(Qt::AccessibleTextRole, name);
    row->setToolTip(folder);
    // The way down is open; the subfolders are closed.
    const auto icon = place == Place::Below ? QStyle::SP_DirIcon : QStyle::SP_DirOpenIcon;
    row->setIcon(style()->standardIcon(icon, nullptr, this));
    row->setData(Qt::AccessibleDescriptionRole,
                 place == Place::Current ? QStringLiteral("Current folder")
                 : place == Place::Above ? QStringLiteral("Folder above")
                                         : QStringLiteral("Subfolder"));
    if (place == Place::Current) {
        QFont bold = font();
        bold.setBold(true);
        row->setFont(bold);
    }
    return row;
}

bool FolderListBox::setPath(const QString& folder) {
    const QString listable = ListableFolder(folder);
    if (listable.isEmpty()) return false;
    const QDir dir(listable);
    // "." and ".." are left out; hidden folders are kept.
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    clear();
    const QStringList way = WayDownTo(listable);
    QListWidgetItem* current = nullptr;
    // For "/home/user" the rows are "/" at depth 0, "home" at 1 and "user" at 2 (current); its
    // subfolders follow at depth 3.
    for (int depth = 0; depth < way.size(); ++depth) {
        const bool last = depth + 1 == way.size();
        current = addFolderRow(way[depth], depth, last ? Place::Current : Place::Above);
    }
    for (const QString& name : names)
        addFolderRow(dir.absoluteFilePath(name), int(way.size()), Place::Below);
    // Only a double-click or Enter moves the list, so making the row current is safe.
    setCurrentItem(current, QItemSelectionModel::ClearAndSelect);
    // The current row can sit far down a long way from the root, so it is scrolled into view.
    scrollToItem(current);
    setAccessibleDescription(listable);
    // pathChanged fires only for a different folder; setting the same one again just re-reads its
    // subfolders.
    const bool changed = listable != path_;
    path_ = listable;
    if (changed) emit pathChanged(path_);
    return true;
}

QString FolderListBox::selectedPath() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    // With nothing selected the shown folder itself is the choice.
    if (selected.isEmpty()) return path_;
    return selected.first()->data(PathRole).toString();
}

void FolderListBox::enter(QListWidgetItem* item) {
    if (!item) return;
    const QString folder = item->data(PathRole).toString();
    // The current folder's own row does nothing; any other row becomes the new path, and an
    // unlistable one leaves the list unchanged.
    if (folder != path_) setPath(folder);
}

void FolderListBox::keyPressEvent(QKeyEvent* event) {
    // Return or Enter acts like a double-click on the current row; with no current row the key
    // goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        enter(currentItem());
        event->accept();
        return;
    }
    // Backspace climbs one level, "/home/user" to "/home"; at the root it goes to the base class
    // instead.
    if (event->key() == Qt::Key_Backspace && !QDir(path_).isRoot()) {
        setPath(QDir::cleanPath(path_ + QStringLiteral("/..")));
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// ---- DriveComboBox ----

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
    setAccessibleName(QStringLiteral("Drives"));
    refresh();
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // An index of -1 means the box was emptied and reports nothing.
        if (index >= 0) emit driveChanged(itemData(index).toString());
    });
}

QStringList DriveComboBox::mountPoints() {
    static const QStringList pseudo = {
        QStringLiteral("squashfs"), QStringLiteral("tmpfs"), QStringLiteral("devtmpfs"),
        QStringLiteral("overlay"), QStringLiteral("proc"), QStringLiteral("sysfs")};
    static const QStringList network = {QStringLiteral("nfs"), QStringLiteral("nfs4"),
                                        QStringLiteral("cifs"), QStringLiteral("smb3"),
                                        QStringLiteral("smbfs")};
    // "/" always comes first; the others are kept when backed by a /dev/ device of no pseudo type,
    // or of a network type, then sorted with duplicates dropped.
    QStringList points{QStringLiteral("/")};
    QStringList others;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        const QString root = QDir::cleanPath(volume.rootPath());
        // "/" is skipped since it is already listed, as is any mount root that is not a directory.
        if (root == QLatin1String("/") || !QFileInfo(root).isDir()) continue;
        const QString type = QString::fromLatin1(volume.fileSystemType());
        const bool device = volume.device().startsWith("/dev/") && !pseudo.contains(type);
        if ((device || network.contains(type)) && !others.contains(root)) others << root;
    }
    std::sort(others.begin(), others.end());
    return points + others;
}

void DriveComboBox::refresh() {
    // The drive shown before the rebuild is remembered to be selected again.
    const QString current = drive();
    // Signals stay blocked through the rebuild and the final setCurrentIndex, so refreshing never
    // emits driveChanged, even when it falls back to the first drive.
    const QSignalBlocker blocker(this);
    clear();
    for (const QString& point : mountPoints()) {
        const QStorageInfo volume(point);
        const QString name = volume.name();
        // A volume with its own name shows as "/media/usb  [STICK]"; the item's data stays the
        // bare mount point.
        addItem(name.isEmpty() || name == point ? point : QStringLiteral("%1  [%2]").arg(point, name),
                point);
    }
    const int index = findData(current);
    // A drive that is no longer mounted gives way to the first entry, "/".
    setCurrentIndex(index >= 0 ? index : (count() > 0 ? 0 : -1));
}

void DriveComboBox::selectDriveOf(const QString& path) {
    const QString root = driveRootOf(path);
    int index = findData(root);
    // A drive missing from the list may be newly mounted, so the mount points are read again once
    // before giving up.
    if (index < 0) {
        refresh();
        index = findData(root);
    }
    // Unlike refresh, this change is not blocked and emits driveChanged when the index moves.
    if (index >= 0) setCurrentIndex(index);
}

QString DriveComboBox::drive() const { return currentData().toString(); }

QString DriveComboBox::driveRootOf(const QString& path) {
    // An empty path stands for the current working directory.
    const QString full = QDir::cleanPath(QFileInfo(path.isEmpty() ? QDir::currentPath() : path)
                                             .absoluteFilePath());
    QString best = QStringLiteral("/");
    for (const QString& point : mountPoints()) {
        const bool holds = full == point || point == QLatin1String("/") ||
                           full.startsWith(point + QLatin1Char('/'));
        if (holds && point.size() > best.size()) best = point;
    }
    return best;
}

// ---- UpwardScrollBar ----

UpwardScrollBar::UpwardScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setInvertedAppearance(true);  // largest value drawn at the top
    setInvertedControls(false);   // Up key, Page Up and the wheel raise the value
    // The base class's context menu offers scroll actions that would go through the unflipped
    // steps, so it is switched off.
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // Only mouse-driven actions are flipped; keys and the wheel keep the direction set above.
        if (mouseDriven_) flipStep(action);
    });
}

void UpwardScrollBar::mousePressEvent(QMouseEvent* e) { byMouse([&] { QScrollBar::mousePressEvent(e); }); }
void UpwardScrollBar::mouseMoveEvent(QMouseEvent* e) { byMouse([&] { QScrollBar::mouseMoveEvent(e); }); }
void UpwardScrollBar::mouseReleaseEvent(QMouseEvent* e) { byMouse([&] { QScrollBar::mouseReleaseEvent(e); }); }
// The timer is wrapped too because holding a mouse button on an arrow or the groove repeats its
// step from timer events.
void UpwardScrollBar::timerEvent(QTimerEvent* e) { byMouse([&] { QScrollBar::timerEvent(e); }); }

void UpwardScrollBar::flipStep(int action) {
    int delta = 0;
    switch (action) {
    case SliderSingleStepAdd: delta = -singleStep(); break;
    case SliderSingleStepSub: delta = singleStep(); break;
    case SliderPageStepAdd: delta = -pageStep(); break;
    case SliderPageStepSub: delta = pageStep(); break;
    // Slider drags, jumps to the ends and other actions are left as the base class does them.
    default: return;
    }
    // value() still holds the value from before the action.
    setSliderPosition(qBound(minimum(), value() + delta, maximum()));
}

// ---- LimitedTextEdit ----

LimitedTextEdit::LimitedTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// characterCount includes the document's closing separator, so an empty box counts 1 and has
// length 0.
int LimitedTextEdit::length() const { return document()->characterCount() - 1; }

void LimitedTextEdit::setMaxLength(int length) {
    maxLength_ = length;
    // Zero or less means no limit; text that already fits is left alone. With 5 as the limit,
    // "abcdefg" is cut to "abcde".
    if (maxLength_ <= 0 || this->length() <= maxLength_) return;
    QTextCursor cut(document());
    cut.setPosition(maxLength_);
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    // Undo must not bring back what the box can no longer hold.
    document()->clearUndoRedoStacks();
}

int LimitedTextEdit::room() const {
    if (maxLength_ <= 0) return std::numeric_limits<int>::max();
    const QTextCursor c = textCursor();
    // Selected text counts as free room since typing replaces it: limit 10, length 8, 3 selected
    // gives 10 - (8 - 3) = 5.
    return std::max(0, maxLength_ - (length() - (c.selectionEnd() - c.selectionStart())));
}

QString LimitedTextEdit::fitting(const QString& text) const {
    const int keep = room();
    if (text.size() <= keep) return text;
    QString kept = text.left(keep);
    // A cut inside a surrogate pair drops the lone high half: one emoji of two code units with
    // room 1 gives an empty string.
    if (!kept.isEmpty() && kept.back().isHighSurrogate()) kept.chop(1);
    return kept;
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event) {
    const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = event->text();
    const bool inserts = lineBreak || (!text.isEmpty() && text.front().isPrint());
    // A line break counts as one character and printable text by its length; arrows, Backspace and
    // shortcuts insert nothing and always pass, as every key does when read-only.
    if (!isReadOnly() && inserts && (lineBreak ? 1 : text.size()) > room()) {
        event->accept();  // refused: the box is full
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString kept = fitting(event->commitString());
    if (isReadOnly() || kept == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent shortened(event->preeditString(), event->attributes());
    // The preedit text, attributes and replacement range are kept; only the committed text is cut
    // to the room left.
    shortened.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&shortened);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source) return;
    // Only the plain-text form is used, so a drop holding just formatting or images inserts
    // nothing.
    const QString kept = fitting(source->text());
    if (kept.isEmpty()) return;
    QTextCursor cursor = textCursor();
    cursor.insertText(kept);
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace quorvel::ui
