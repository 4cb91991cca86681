// Picks the test file for the print setup view.
#pragma once

#include <QWidget>

class QKeyEvent;
class QPushButton;

namespace quorvel::ui {
class DriveComboBox;
class FileListBox;
class FolderListBox;
}

namespace quorvel::builder {

class FrmFindTest : public QWidget {
    Q_OBJECT
public:
    // The lists start at `testsFolder` and its drive.
    explicit FrmFindTest(const QString& testsFolder, QWidget* parent = nullptr);

public slots:
    void accept();  // "&OK", and a double click on a file

signals:
    // "&OK" with a file selected: the file's full path. The form then closes.
    void testChosen(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ui::DriveComboBox* driveList_;
    ui::FolderListBox* folderList_;
    ui::FileListBox* fileList_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

}  // namespace quorvel::builder
