// The folder picker of the new-test form's Browse button.
#pragma once

#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {
class DriveComboBox;
class FolderListBox;
}

namespace quorvel::builder {

class FrmNewTest;

class FrmDirBox : public QWidget {
    Q_OBJECT
public:
    // The folder list starts at the program's current folder; OK hands the chosen
    // folder to `opener` (when it is still open).
    explicit FrmDirBox(FrmNewTest* opener, QWidget* parent = nullptr);

public slots:
    void accept();                               // "&OK"
    void driveChosen(const QString& mountPoint);  // another drive in Drive1

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<FrmNewTest> opener_;
    ui::DriveComboBox* Drive1;
    ui::FolderListBox* Dir1;
    QPushButton* Command1;
    QPushButton* Command2;
};

// The folder a drive change moves a folder list to: the program's current folder
// when it lies on that drive, else the drive's root.
QString CurrentFolderOfDrive(const QString& mountPoint);

// ---- Parts the test forms share ----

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
