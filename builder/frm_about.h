// The builder's About box, a child window of the main window.
#pragma once

#include "about_box.h"

namespace quorvel::builder {

// Caption "About", fixed, no system buttons, Arial 9 bold: the product logo in a
// framed 4800 x 2880 twip box, the centred dark-blue line "Quorvel BUILDER v 2.0" and
// "&OK", which closes it.
class FrmAbout : public ui::AboutBox {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);
};

}  // namespace quorvel::builder
