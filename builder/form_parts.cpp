/*
 * Small builders and helpers that the builder's forms share. They create controls with names and
 * accessible names, press a default button on Enter, and place a form in a window of its own.
 * DriveFolderFiles joins a drive list, a folder list and a file list through two connections made
 * in NewDriveFolderFiles: a drive change runs followDrive, and a folder change sets the file
 * list's path. start is meant for loading, and it fills all three lists without setting off the
 * drive connection.
 */
#include "form_parts.h"

#include <QMdiSubWindow>

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "controls.h"

namespace quorvel::builder {

QString CurrentFolderOfDrive(const QString& mountPoint) {
    const QString current = QDir::currentPath();
    // The current folder is kept only when its drive root equals `mountPoint` exactly; otherwise
    // the root itself is returned.
    return ui::DriveComboBox::driveRootOf(current) == mountPoint ? current : mountPoint;
}

bool PressDefaultButton(QKeyEvent* event, QPushButton* defaultButton) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A disabled default button leaves the key untaken and returns false, so the caller can pass
    // the event on.
    if (!enter || !defaultButton->isEnabled()) return false;
    defaultButton->click();
    event->accept();
    return true;
}

QLabel* NewLabel(QWidget* form, const QString& text, const char* name) {
    auto* label = new QLabel(text, form);
    label->setObjectName(name);
    return label;
}

QLineEdit* NewNamedBox(QWidget* form, QLabel* label, const char* name) {
    // The label's text, as written, becomes the box's accessible name, and making the box the
    // label's buddy lets the label's shortcut move focus to it.
    auto* box = NewControl<QLineEdit>(form, name, label->text());
    label->setBuddy(box);
    return box;
}

QPushButton* NewButton(QWidget* form, const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, form);
    button->setObjectName(name);
    button->setAutoDefault(true);
    return button;
}

void DriveFolderFiles::start(const QString& path) const {
    folder->setPath(path);
    {
        // Blocking the drive list's signals keeps followDrive from running, which would move the
        // folder list away from `path` to CurrentFolderOfDrive.
        const QSignalBlocker quiet(drive);
        drive->selectDriveOf(folder->path());
    }
    // The file list follows the folder list's path rather than `path`, so it stays with the folder
    // list when that list does not take the path it was given.
    files->setPath(folder->path());
}

void DriveFolderFiles::followDrive(const QString& mountPoint) const {
    folder->setPath(CurrentFolderOfDrive(mountPoint));
    files->setPath(folder->path());
}

DriveFolderFiles NewDriveFolderFiles(QWidget* form, const QString& pattern,
                                     const QString& filesName) {
    DriveFolderFiles lists;
    lists.drive = NewControl<ui::DriveComboBox>(form, "Drive1", "Drive");
    lists.folder = NewControl<ui::FolderListBox>(form, "Dir1", "Folder");
    lists.files = NewControl<ui::FileListBox>(form, "File1", filesName);
    lists.files->setPattern(pattern);
    QObject::connect(lists.drive, &ui::DriveComboBox::driveChanged, form,
                     [lists](const QString& mountPoint) { lists.followDrive(mountPoint); });
    QObject::connect(lists.folder, &ui::FolderListBox::pathChanged, lists.files,
                     &ui::FileListBox::setPath);
    return lists;
}

bool InFrame(const QWidget* form) { return qobject_cast<const QMdiSubWindow*>(form->parentWidget()) != nullptr; }

void ShowOnItsOwn(QWidget* form) {
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    form->raise();
    form->activateWindow();
}

}  // namespace quorvel::builder
