// Controls both programs use beyond Qt's own: picture boxes and file-system lists.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>

namespace quorvel::ui {

// A picture stretched to the control. A failed load is ignored and the previous
// picture stays.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    // The largest picture file loaded: far beyond any logo.
    static constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;

    explicit PictureBox(QWidget* parent = nullptr);
    // Loads a ".bmp" (or any picture Qt reads); false when it could not be loaded.
    // Only a regular file (or a link to one) of at most kMaxPictureBytes is read: a
    // pipe named like a picture is refused without waiting on it, a device is not read.
    bool loadPicture(const QString& path);
    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return picture_; }
    // The file the current picture came from; empty for a picture set from code.
    QString pictureFile() const { return file_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    QString file_;
};

// The regular files (and links to them) of one folder that match a pattern such as
// "*.tst", sorted by name; pipes, devices and sockets are not listed.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);
    void setPattern(const QString& pattern);  // "*.tst"
    QString pattern() const { return pattern_; }
    // Points the list at `folder`; false (and nothing changes) when it does not exist
    // or cannot be listed.
    bool setPath(const QString& folder);
    QString path() const { return path_; }
    // The folder of the selected row (one click selects), else the listed folder.
    QString selectedPath() const;
    void refresh();
    // The selected file name, or empty when none is selected.
    QString selectedFileName() const;

signals:
    // A file chosen with the mouse (a click) or the keyboard (moving the selection).
    void fileClicked(const QString& fileName);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString pattern_ = QStringLiteral("*.*");
    QString path_;
};

// The way to one folder and its subfolders: a row for each folder from the root
// down to the current one, each indented one step more than the one above (the
// current folder's row open and in bold), then the current folder's subfolders one
// step further in. A double-click or Enter enters a row's folder; Backspace goes up.
class FolderListBox : public QListWidget {
    Q_OBJECT
public:
    // A row's full folder path (Qt::UserRole) and how many steps it is indented.
    static constexpr int PathRole = Qt::UserRole;
    static constexpr int DepthRole = Qt::UserRole + 1;

    explicit FolderListBox(QWidget* parent = nullptr);
    // False (and nothing changes) when `folder` does not exist or cannot be listed.
    // Afterwards the current folder's row is the current row.
    bool setPath(const QString& folder);
    QString path() const { return path_; }
    // The folder of the selected row (one click selects), else the listed folder.
    QString selectedPath() const;

signals:
    // The list moved to another folder, by the user or by setPath.
    void pathChanged(const QString& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Place { Above, Current, Below };
    QListWidgetItem* addFolderRow(const QString& folder, int depth, Place place);
    void enter(QListWidgetItem* item);

    QString path_;
};

// The mounted file systems, root first; stands where other systems list drives.
class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent = nullptr);
    void refresh();
    // Selects the mount point that holds `path`.
    void selectDriveOf(const QString& path);
    QString drive() const;
    // The mount point that holds `path` (the "drive root" of a path).
    static QString driveRootOf(const QString& path);
    // The mount points offered: the real file systems, "/" first.
    static QStringList mountPoints();

signals:
    // Another drive was chosen, by the user or by selectDriveOf.
    void driveChanged(const QString& mountPoint);
};

// A vertical scroll bar whose top end is its largest value: the up arrow, the
// Up key, Page Up, the wheel turned away and a click above the handle all raise
// the value, and the handle stands higher for larger values.
class UpwardScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit UpwardScrollBar(QWidget* parent = nullptr);

protected:
    // The arrows and the trough act by position (top arrow = "sub"); with the
    // largest value on top their step must go the other way.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    template <typename F>
    void byMouse(F&& f) {
        mouseDriven_ = true;
        f();
        mouseDriven_ = false;
    }
    void flipStep(int action);

    bool mouseDriven_ = false;
};

// A multi-line plain-text box holding at most maxLength characters (a line break
// counts as one): typing beyond it is refused, and a paste, a drop or composed input
// keeps only what fits. Tab moves the focus; the vertical scroll bar is always shown.
class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedTextEdit(QWidget* parent = nullptr);
    // 0 or less: no limit. Text already longer than a new limit is cut to it.
    void setMaxLength(int length);
    int maxLength() const { return maxLength_; }
    // The characters the box holds.
    int length() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // How many characters may go in place of the selection.
    int room() const;
    // `text` cut to room() characters, never in the middle of a surrogate pair.
    QString fitting(const QString& text) const;

    int maxLength_ = 0;
};

}  // namespace quorvel::ui
