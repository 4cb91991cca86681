#include "frm_test_build.h"

namespace quorvel::builder {

FrmTestBuild::FrmTestBuild(QWidget* parent) : QWidget(parent) { setObjectName("frmTestBuild"); }

void FrmTestBuild::openEditor() {}
void FrmTestBuild::refreshFieldLimits() {}

}  // namespace quorvel::builder
