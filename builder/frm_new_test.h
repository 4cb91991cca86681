// Creating a new test: folder, name, owner and password.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

#include "question.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::builder {

class FrmDirBox;

class FrmNewTest : public QWidget {
    Q_OBJECT
public:
    // Shows `testsFolder` as the location.
    explicit FrmNewTest(const QString& testsFolder, QWidget* parent = nullptr);

    // The folder picker opened by Browse, while it is open.
    FrmDirBox* folderPicker() const;

    // Questions imported from a question bank: Next writes them into the new test.
    void setImportedQuestions(std::vector<QuestionValues> questions);

public slots:
    void setLocation(const QString& folder);  // the folder picker's OK
    void browse();                            // "&Browse"
    void createTest();                        // "&Next"

signals:
    // Next was pressed with every box filled: the location is the tests folder, and
    // the test of that name there the test at hand, even when its creation fails.
    void folderChosen(const QString& folder);
    void testChosen(const QString& path);
    // Next created the test at `path`, plain (the form closes right after).
    void testOpened(const QString& path, bool encrypted);
    // Browse inside the frame: the folder picker is to be shown as its child window.
    void windowRequested(QWidget* picker);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showMessage(const QString& text);

    QLabel* introLabel_;
    QLabel* locationLabel_;
    QLineEdit* locationEdit_;
    QPushButton* browseButton_;
    QLabel* nameLabel_;
    QLineEdit* nameEdit_;
    QLabel* ownerLabel_;
    QLineEdit* ownerEdit_;
    QLabel* passwordLabel_;
    QLineEdit* passwordEdit_;
    QPushButton* cancelButton_;
    QPushButton* nextButton_;
    QPointer<FrmDirBox> picker_;
    std::vector<QuestionValues> imported_;
};

}  // namespace quorvel::builder
