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

    QLabel* Label16;
    ui::FileListBox* File4;
    ui::PictureBox* Image3;
    QLabel* Label15;
    QLineEdit* txtName;
    QCheckBox* Check1;
    QPushButton* Command9;
    ui::PictureBox* Image1;

    std::string testsFolder_;  // the folder listed; its tests are the ones begun
    std::string helpPath_;
};

}  // namespace quorvel::presenter
