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
};

}  // namespace quorvel::builder
