#include "frm_about.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "artwork.h"
#include "controls.h"
#include "windows.h"

namespace quorvel::presenter {

FrmAbout::FrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmAbout");
    setWindowTitle("About");

    auto* artwork = new ui::PictureBox(this);
    artwork->setObjectName("Image1");
    artwork->setPicture(ui::AboutArtwork());
    artwork->setAccessibleName("Quorvel artwork");
    artwork->setFixedHeight(ui::Px(2400));

    auto* line = new QLabel("Quorvel DOVETTO  v 2.01", this);
    line->setObjectName("Label1");
    line->setAlignment(Qt::AlignCenter);
    QFont bold = line->font();
    bold.setBold(true);
    bold.setPointSizeF(12);
    line->setFont(bold);

    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("Command1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(artwork);
    layout->addWidget(line);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    setFixedSize(ui::Px(5400), ui::Px(4000));
}

}  // namespace quorvel::presenter
