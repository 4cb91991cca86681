// The presenter's main window: pick a test, type a name, begin.
#pragma once

#include <QMainWindow>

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

class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Sets the start-up paths from the current working folder and lists its tests.
    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;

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
    void runTest();

    QLabel* Label16;
    ui::FileListBox* File4;
    ui::PictureBox* Image3;
    QLabel* Label15;
    QLineEdit* txtName;
    QCheckBox* Check1;
    QPushButton* Command9;
    ui::PictureBox* Image1;
};

}  // namespace quorvel::presenter
