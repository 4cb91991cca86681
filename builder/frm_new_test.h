// Creating a new test: folder, name, owner and password.
#pragma once

#include <QWidget>

namespace quorvel::builder {

class FrmNewTest : public QWidget {
    Q_OBJECT
public:
    explicit FrmNewTest(QWidget* parent = nullptr);
};

}  // namespace quorvel::builder
