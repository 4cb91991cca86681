// The floor of the start-up figures: a Qt Widgets program that shows one empty main
// window and nothing else, linked with the same Qt modules as the programs.
//   bare_window              a window of the presenter's main window's size
//   bare_window maximized    a window over the available screen, like the builder's frame
#include <QApplication>
#include <QMainWindow>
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
    window.show();
    return app.exec();
}
