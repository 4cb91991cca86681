// The add view of the dependency list: picks a file of the test's folder to enter in
// the test's info file.
#pragma once

#include <QWidget>

#include <string>

class QPushButton;

namespace quorvel::ui {
class FileListBox;
}

namespace quorvel::builder {

class FrmAddFile : public QWidget {
    Q_OBJECT
public:
    // Lists every file of the folder of the test at `testPath`, whose info file the
    // view adds to.
    explicit FrmAddFile(const std::string& testPath, QWidget* parent = nullptr);

    // "&Add" (or a double-click on a file): enters the selected file in the info
    // file, then closes; a message instead when nothing is selected or the file is
    // already listed, and the view stays open.
    void addSelectedFile();

signals:
    // A file was entered: the dependency list must be filled again.
    void dependencyAdded();

protected:
    // Enter presses the focused button, else "&Add"; Escape is "&Cancel".
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::string testPath_;
    ui::FileListBox* fileList_;
    QPushButton* addButton_;
    QPushButton* cancelButton_;
};

}  // namespace quorvel::builder
