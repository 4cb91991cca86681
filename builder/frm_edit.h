// Opening an existing test for editing, with its owner's name and password.
#pragma once

#include <QWidget>

namespace quorvel::builder {

class FrmEdit : public QWidget {
    Q_OBJECT
public:
    explicit FrmEdit(QWidget* parent = nullptr);
};

}  // namespace quorvel::builder
