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

    QLabel* Label1;
    QLineEdit* txtTest;
    QPushButton* Command1;
    QLabel* Label2;
    QLineEdit* txtCreator;
    QLabel* Label3;
    QLineEdit* txtPassword;
    QGroupBox* Frame1;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QComboBox* Combo2;
    QGroupBox* Frame2;
    QLabel* Label4;
    QComboBox* list1;
    QLabel* Label5;
    QComboBox* Combo1;
    QLabel* Label6;
    QPushButton* Command2;
    QPushButton* Command3;
};

}  // namespace quorvel::builder
