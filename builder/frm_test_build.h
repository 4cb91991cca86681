// The question editor: one question at a time, with moves between questions.
#pragma once

#include <QWidget>

namespace quorvel::builder {

class FrmTestBuild : public QWidget {
    Q_OBJECT
public:
    explicit FrmTestBuild(QWidget* parent = nullptr);

    // The editor's opening steps on CurrentTestPath: caption, question 1 (or a new
    // True/False question on an empty test), the main window's Open and New disabled.
    void openEditor();
    // Sets the text boxes' maximum lengths for the current EncryptionActive (an
    // enciphered value takes 3 characters more than its text). The properties view
    // calls it after a save that may have changed the test's encryption.
    void refreshFieldLimits();
};

}  // namespace quorvel::builder
