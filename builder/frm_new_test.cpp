#include "frm_new_test.h"

namespace quorvel::builder {

FrmNewTest::FrmNewTest(QWidget* parent) : QWidget(parent) { setObjectName("frmNewTest"); }

}  // namespace quorvel::builder
