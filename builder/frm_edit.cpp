#include "frm_edit.h"

namespace quorvel::builder {

FrmEdit::FrmEdit(QWidget* parent) : QWidget(parent) { setObjectName("frmEdit"); }

}  // namespace quorvel::builder
