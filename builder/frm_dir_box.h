// The folder picker of the new-test form's Browse button.
#pragma once

#include <QWidget>

#include "form_parts.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {
class DriveComboBox;
class FolderListBox;
}

namespace quorvel::builder {

class FrmDirBox : public QWidget {
    Q_OBJECT
public:
    // The folder list starts at the program's current folder.
    explicit FrmDirBox(QWidget* parent = nullptr);

signals:
    // OK: the folder chosen (the selected one).
    void folderChosen(const QString& folder);

public slots:
    void accept();                               // "&OK"
    void driveChosen(const QString& mountPoint);  // another drive in Drive1

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ui::DriveComboBox* driveList_;
    ui::FolderListBox* folderList_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

}  // namespace quorvel::builder
