// Opening an existing test for editing, with its owner's name and password.
#pragma once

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

class FrmEdit : public QWidget {
    Q_OBJECT
public:
    // The lists start at `testsFolder` and its drive.
    explicit FrmEdit(const QString& testsFolder, QWidget* parent = nullptr);

public slots:
    void edit();                                  // "&Edit"
    void driveChosen(const QString& mountPoint);  // another drive in Drive1
    // The lists at the folder of the test at `path`, the test chosen and the owner's
    // box ready to type in (a test opened from a file manager).
    void chooseTest(const QString& path);

signals:
    // Edit was pressed on the lists' folder and the test selected there (the folder
    // and a separator when none is): the tests folder and the test at hand from now
    // on, even when a check then refuses it.
    void folderChosen(const QString& folder);
    void testChosen(const QString& path);
    // Edit found the owner and password right: the test at `path` is open for
    // editing, its questions stored enciphered when `encrypted` (the form closes
    // right after).
    void testOpened(const QString& path, bool encrypted);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showMessage(const QString& text);

    QLabel* introLabel_;
    ui::DriveComboBox* driveList_;
    ui::FolderListBox* folderList_;
    ui::FileListBox* fileList_;
    QLabel* ownerLabel_;
    QLineEdit* ownerEdit_;
    QLabel* passwordLabel_;
    QLineEdit* passwordEdit_;
    QPushButton* cancelButton_;
    QPushButton* editButton_;
};

}  // namespace quorvel::builder
