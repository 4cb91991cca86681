// The presenter's About box.
#pragma once

#include <QDialog>

namespace quorvel::presenter {

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);
};

}  // namespace quorvel::presenter
