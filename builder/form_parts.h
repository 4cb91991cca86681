// Parts the builder's forms share: named controls, the default button on Enter,
// and the folder a drive change moves a folder list to.
#pragma once

#include <QString>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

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

}  // namespace quorvel::builder
