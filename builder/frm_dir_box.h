// The folder picker of the new-test form's Browse button.
#pragma once

#include <QPointer>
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

}  // namespace quorvel::builder
