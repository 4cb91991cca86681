// qvauthor: the test builder.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>

#include "artwork.h"
#include "app_style.h"
#include "font_warmup.h"
#include "mdi_form1.h"
#include "startup_paths.h"
#include "user_folder.h"

int main(int argc, char** argv) {
    quorvel::ui::FontConfigurationWarmUp fonts;
    QApplication app(argc, argv);
    QApplication::setStyle(new quorvel::ui::ApplicationStyle);
    fonts.finish();
    // A test given to the program (as a file manager gives it), found before the working
    // folder changes.
    QString test;
    for (const QString& argument : QApplication::arguments().mid(1)) {
        if (!argument.startsWith(QLatin1Char('-')) && argument.endsWith(QLatin1String(".tst"), Qt::CaseInsensitive)) {
            test = QFileInfo(argument).absoluteFilePath();
            break;
        }
    }
    if (!quorvel::ui::EnterUserWorkFolderIfAsked(QApplication::arguments())) return 1;
    QApplication::setApplicationName("Quorvel");
    QApplication::setWindowIcon(QIcon(quorvel::ui::ProgramIcon()));
    // The frame ends the program itself, after its child windows have closed.
    QApplication::setQuitOnLastWindowClosed(false);
    quorvel::builder::MDIForm1 window(quorvel::builder::StartupPathsIn(
        QDir::currentPath().toStdString(), QCoreApplication::applicationDirPath().toStdString()));
    // Maximized; the available screen is its size too where no window manager
    // maximizes it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.show();
    if (!test.isEmpty()) window.openTestFile(test);
    return app.exec();
}
