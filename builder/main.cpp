// qvauthor: the test builder.
#include <QApplication>

#include "mdi_form1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvel");
    quorvel::builder::MDIForm1 window;
    window.showMaximized();
    return app.exec();
}
