// The presenter's main window: pick a test, type a name, begin.
#pragma once

#include <QMainWindow>

#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {
class FileListBox;
class PictureBox;
}

namespace quorvel::presenter {

struct OpenTest;

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Sets the start-up paths from the current working folder and lists its tests.
    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;

    const std::string& testsFolder() const { return testsFolder_; }
    const std::string& helpPath() const { return helpPath_; }

signals:
    void activated();  // the window has become the active window

public slots:
    void begin();            // "&Begin"
    void selectLocation();   // "&Select test(s) location"
    void showLogoPreview();  // a click on a test of the list

protected:
    bool event(QEvent* event) override;

private:
    void buildMenus();
    void runTest(OpenTest test);

    // The controls, with their object names.
    QLabel* testListLabel_;         // "Label16"
    ui::FileListBox* testList_;     // "File4": the tests of the folder
    ui::PictureBox* logoPreview_;   // "Image3": the logo of the test clicked
    QLabel* nameLabel_;             // "Label15"
    QLineEdit* nameEdit_;           // "txtName": the taker's name
    QCheckBox* soundsCheck_;        // "Check1": play sounds during the test
    QPushButton* beginButton_;      // "Command9"
    ui::PictureBox* stockLogo_;     // "Image1": the stock picture, never shown itself

    std::string testsFolder_;  // the folder listed; its tests are the ones begun
    std::string helpPath_;
};

}  // namespace quorvel::presenter
