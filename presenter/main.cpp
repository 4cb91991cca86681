// present: the test presenter.
#include <QApplication>

#include "font_warmup.h"
#include "frm_main.h"

int main(int argc, char** argv) {
    quorvel::ui::FontConfigurationWarmUp fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvel");
    fonts.finish();
    quorvel::presenter::FrmMain window;
    window.show();
    return app.exec();
}
