// The floor of the start-up figures: a Qt Widgets program that shows one empty main
// window and nothing else, linked with the same Qt modules as the programs.
//   bare_window              a window of the presenter's main window's size
//   bare_window maximized    a window over the available screen, like the builder's frame
//   bare_window text         the first, with a menu bar holding one menu and one label: the
//                            least a window that shows any text pays
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare window");
    window.resize(520, 320);
    if (argc > 1 && std::strcmp(argv[1], "maximized") == 0) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    }
    if (argc > 1 && std::strcmp(argv[1], "text") == 0) {
        window.menuBar()->addMenu("&File");
        window.setCentralWidget(new QLabel("Select Test to Take"));
    }
    window.show();
    return app.exec();
}
