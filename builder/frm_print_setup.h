// The print setup view: which test to print, with its owner and password, and what
// the paper test holds.
#pragma once

#include <QPointer>
#include <QWidget>

#include "print_test.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvel::builder {

class FrmFindTest;

class FrmPrintSetup : public QWidget {
    Q_OBJECT
public:
    // Load: the count list empty, the font list filled with the printer's fonts (its
    // text empty), the size list "8" to "48" showing "12". Browse starts at
    // `testsFolder`.
    explicit FrmPrintSetup(const QString& testsFolder, QWidget* parent = nullptr);

    // The boxes as the print reads them.
    PrintSetup setup() const;
    // The browse form while it is open, or null.
    FrmFindTest* findTestForm() const;

public slots:
    // Puts `path` into the test box and offers the test's question numbers in the
    // count list (a test that holds only its header, or cannot be counted, leaves the
    // list as it was).
    void takeTest(const QString& path);
    void printTest();  // "&Print"
    void browse();     // "&Browse"
    // Where a browse form made from now on starts.
    void setTestsFolder(const QString& folder);

signals:
    // Browse inside the frame: the browse form is to be shown as its child window.
    void windowRequested(QWidget* form);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildTestContent();
    void buildFontFrame();

    QPointer<FrmFindTest> findTest_;
    QString testsFolder_;

    QLabel* testLabel_;
    QLineEdit* testEdit_;
    QPushButton* browseButton_;
    QLabel* ownerLabel_;
    QLineEdit* ownerEdit_;
    QLabel* passwordLabel_;
    QLineEdit* passwordEdit_;
    QGroupBox* contentGroup_;
    QCheckBox* questionHeadingsBox_;
    QCheckBox* italicAnswersBox_;
    QCheckBox* explanationsBox_;
    QRadioButton* wholeTestButton_;
    QRadioButton* firstQuestionsButton_;
    QComboBox* countList_;
    QGroupBox* fontGroup_;
    QLabel* fontLabel_;
    QComboBox* fontList_;
    QLabel* sizeLabel_;
    QComboBox* sizeList_;
    QLabel* fontNoteLabel_;
    QPushButton* printButton_;
    QPushButton* cancelButton_;
};

}  // namespace quorvel::builder
