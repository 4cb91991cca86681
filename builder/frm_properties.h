// The properties view: the settings a test keeps in its header, on five tabs.
#pragma once

#include <QWidget>

namespace quorvel::builder {

class FrmProperties : public QWidget {
    Q_OBJECT
public:
    // Making the view fills the dependency list (doFillFileList).
    explicit FrmProperties(QWidget* parent = nullptr);

    // Fills the view from record 1 of CurrentTestPath and sets EncryptionActive.
    void LoadProperties();
    // "Save": writes the view's settings into record 1, converting the test first
    // when the Encrypt option changed.
    void SaveProperties();
    // Refills the dependency list from the test's info file.
    void doFillFileList();
};

}  // namespace quorvel::builder
