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
    // text empty), the size list "8" to "48" showing "12".
    explicit FrmPrintSetup(QWidget* parent = nullptr);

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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildTestContent();
    void buildFontFrame();

    QPointer<FrmFindTest> findTest_;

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

// "&Print Test(s)": shows the print setup view (the open one, or a new one) with
// CurrentTestPath in its test box and, when that test has questions, their numbers in
// the count list.
FrmPrintSetup* OpenPrintSetup();

}  // namespace quorvel::builder
