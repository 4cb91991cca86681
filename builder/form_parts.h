// Parts the builder's forms share: named controls, the default button on Enter,
// and the folder a drive change moves a folder list to.
#pragma once

#include <QString>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {
class DriveComboBox;
class FileListBox;
class FolderListBox;
}

namespace quorvel::builder {

// The folder a drive change moves a folder list to: the program's current folder
// when it lies on that drive, else the drive's root.
QString CurrentFolderOfDrive(const QString& mountPoint);

// Enter or Return that no control took presses the form's default button. True when
// it did.
bool PressDefaultButton(QKeyEvent* event, QPushButton* defaultButton);

// A control of `form` with its objectName and the name a screen reader gives it.
template <typename Control>
Control* NewControl(QWidget* form, const char* name, const QString& accessibleName) {
    auto* control = new Control(form);
    control->setObjectName(name);
    control->setAccessibleName(accessibleName);
    return control;
}

QLabel* NewLabel(QWidget* form, const QString& text, const char* name);
// A text box named by `label`, for the keyboard and for screen readers.
QLineEdit* NewNamedBox(QWidget* form, QLabel* label, const char* name);
// A button that Enter presses while it has the focus.
QPushButton* NewButton(QWidget* form, const QString& caption, const char* name);

// A drive list, a folder list and a file list that work together: choosing a drive
// moves the folder list to it and the file list with it, and another folder refills
// the file list. A drive or folder that cannot be listed leaves the lists as they were.
struct DriveFolderFiles {
    ui::DriveComboBox* drive = nullptr;  // Drive1
    ui::FolderListBox* folder = nullptr;  // Dir1
    ui::FileListBox* files = nullptr;     // File1

    // Load: the folder list at `folder`, the drive list at its drive (without moving
    // the folder list again), the file list at the folder list's path.
    void start(const QString& folder) const;
    // Another drive: the folder list to it (CurrentFolderOfDrive), then the file list.
    void followDrive(const QString& mountPoint) const;
};

// Drive1, Dir1 and File1 of `form`, the file list showing the files that match
// `pattern` and named `filesName` for screen readers, wired together.
DriveFolderFiles NewDriveFolderFiles(QWidget* form, const QString& pattern,
                                     const QString& filesName);

// Whether `form` stands in a child window of the frame: the windows it opens are then
// shown by the frame, as child windows too (the form asks with a signal).
bool InFrame(const QWidget* form);
// Shows `form` as a window of its own that is deleted when it closes, on top and
// active (a form opened by a form that stands on its own).
void ShowOnItsOwn(QWidget* form);

}  // namespace quorvel::builder
