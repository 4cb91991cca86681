// present: the test presenter.
#include <QApplication>

#include "frm_main.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvel");
    quorvel::presenter::FrmMain window;
    window.show();
    return app.exec();
}
