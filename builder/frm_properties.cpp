#include "frm_properties.h"

namespace quorvel::builder {

FrmProperties::FrmProperties(QWidget* parent) : QWidget(parent) { setObjectName("frmProperties"); }

void FrmProperties::LoadProperties() {}
void FrmProperties::SaveProperties() {}
void FrmProperties::doFillFileList() {}

}  // namespace quorvel::builder
