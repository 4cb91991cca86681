// The presenter's About box.
#pragma once

#include "about_box.h"

namespace quorvel::presenter {

class FrmAbout : public ui::AboutBox {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);
};

}  // namespace quorvel::presenter
