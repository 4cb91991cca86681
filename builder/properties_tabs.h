// The five tabs of the properties view. Each shows its share of a test's settings
// (showValues), reads them back (readValues) and names its controls in keyboard order
// (focusOrder); what the view must act on, each reports with a signal. Every tab keeps
// its own controls' enabling and the labels that follow its scroll bars.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <array>

#include "test_properties.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace quorvel::builder {

// "General": owner, password, the order of answers and questions (options 1 and 2),
// the number of questions asked, and the identity option (3), which is only shown.
class PropertiesGeneralTab : public QWidget {
    Q_OBJECT
public:
    explicit PropertiesGeneralTab(QWidget* parent = nullptr);

    void showValues(const PropertiesValues& values);
    // Writes owner, password, shuffleAnswers, options 1 to 3 and questionsToAsk.
    void readValues(PropertiesValues* values) const;
    QList<QWidget*> focusOrder() const;

private:
    void updateEnabled();

    QLineEdit* ownerEdit_;
    QLineEdit* passwordEdit_;
    QPushButton* showPasswordButton_;
    QRadioButton* shuffleAnswersButton_;
    QRadioButton* keepAnswerOrderButton_;
    QCheckBox* keepQuestionOrderBox_;
    QCheckBox* fixedQuestionCountBox_;
    QLabel* questionCountLabel_;
    QScrollBar* questionCountBar_;
    QCheckBox* noIdentityBox_;
};

// "Features": what the user taking the test may do (options 4 to 8).
class PropertiesFeaturesTab : public QWidget {
    Q_OBJECT
public:
    explicit PropertiesFeaturesTab(QWidget* parent = nullptr);

    void showValues(const PropertiesValues& values);
    // Writes options 4 to 8.
    void readValues(PropertiesValues* values) const;
    QList<QWidget*> focusOrder() const;

private:
    QCheckBox* allowPrintBox_;
    QCheckBox* allowQuestionCountBox_;
    QCheckBox* allowExitBox_;
    QCheckBox* runningScoreBox_;
    QCheckBox* endScoreBox_;
};

// "Scoring/Interface": the passing score, the feedback after each answer, and the
// instructions shown before the test (option 9) with their file.
class PropertiesScoringTab : public QWidget {
    Q_OBJECT
public:
    explicit PropertiesScoringTab(QWidget* parent = nullptr);

    // Shows the values without reporting the show-instructions box as toggled.
    void showValues(const PropertiesValues& values);
    // Writes passingScore, both feedbacks, option 9 and instructionsFile.
    void readValues(PropertiesValues* values) const;
    QList<QWidget*> focusOrder() const;

    bool showsInstructions() const;
    // The instructions file as the box shows it.
    QString instructionsPath() const;

signals:
    // "Edit": the instructions file is to be edited.
    void instructionsEditRequested(const QString& path);
    // The user turned the show-instructions box on or off.
    void showInstructionsToggled(bool on);

private:
    void updateEnabled();

    QLabel* passingScoreLabel_;
    QScrollBar* passingScoreBar_;
    // Feedback boxes 1 to 4, [0] being box 1.
    std::array<QCheckBox*, 4> correctBoxes_{};
    std::array<QCheckBox*, 4> incorrectBoxes_{};
    QCheckBox* showInstructionsBox_;
    QLineEdit* instructionsPathEdit_;
    QPushButton* editButton_;
};

// "Advanced": the time limit (option 11) with its seconds per question, and the
// encryption of the test (option 10).
class PropertiesAdvancedTab : public QWidget {
    Q_OBJECT
public:
    explicit PropertiesAdvancedTab(QWidget* parent = nullptr);

    void showValues(const PropertiesValues& values);
    // Writes options 10 and 11 and secondsPerQuestion.
    void readValues(PropertiesValues* values) const;
    QList<QWidget*> focusOrder() const;

private:
    void updateEnabled();

    QCheckBox* timeLimitBox_;
    QLabel* secondsLabel_;
    QScrollBar* secondsBar_;
    QCheckBox* encryptBox_;
};

// "Dependencies": the files the test needs besides itself, as its info file lists them.
class PropertiesDependenciesTab : public QWidget {
    Q_OBJECT
public:
    explicit PropertiesDependenciesTab(QWidget* parent = nullptr);

    // Lists `names` in the order given.
    void showFiles(const QStringList& names);
    // The selected file, or an empty text.
    QString selectedFile() const;
    QList<QWidget*> focusOrder() const;

signals:
    void addRequested();     // "Add File"
    void removeRequested();  // "Remove File"

private:
    QListWidget* fileList_;
    QPushButton* addButton_;
    QPushButton* removeButton_;
};

}  // namespace quorvel::builder
