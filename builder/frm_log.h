// The score log viewer: drive, folder and file lists on the left, the records of the
// chosen ".log" file on the right.
#pragma once

#include <QWidget>

#include <string>

#include "score_log_text.h"

class QEvent;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quorvel::ui {
class DriveComboBox;
class FileListBox;
class FolderListBox;
class PictureBox;
}

namespace quorvel::builder {

class FrmLog : public QWidget {
    Q_OBJECT
public:
    // Fixed size, no minimise or maximise button; the lists start at the starting
    // folder of the test at hand `testPath` (setStartingFolder).
    explicit FrmLog(const std::string& testPath = {}, QWidget* parent = nullptr);

    // Reads logs with `reader` instead of the file reader (for tests).
    void setScoreLogReader(ScoreLogReader reader) { reader_ = std::move(reader); }
    // True once the viewer has accepted to close.
    bool isClosed() const { return closed_; }

public slots:
    // Puts the lists on the folder of the test at hand (setTestPath), or on the
    // current working folder when there is none. Runs on every activation.
    void setStartingFolder();
    // The test at hand: the one last created or opened, empty before.
    void setTestPath(const std::string& testPath);
    void driveChosen(const QString& mountPoint);  // another drive in Drive3
    // Shows every record of `fileName` in the file list's folder, replacing the text; a log
    // that cannot be read keeps the blocks read before the failure and shows a message.
    void ShowScoreLog(const QString& fileName);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void childWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now);

private:
    void buildControls();

    ScoreLogReader reader_ = ForEachScoreLogRecord;
    std::string testPath_;
    bool closed_ = false;

    ui::PictureBox* iconPicture_;
    QLabel* introLabel_;
    QFrame* listsFrame_;
    ui::DriveComboBox* driveList_;
    ui::FolderListBox* folderList_;
    ui::FileListBox* fileList_;
    QFrame* textFrame_;
    QPlainTextEdit* logText_;
    QPushButton* doneButton_;
};

}  // namespace quorvel::builder
