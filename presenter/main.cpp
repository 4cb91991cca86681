// present: the test presenter.
#include <QApplication>

#include "app_style.h"
#include "font_warmup.h"
#include "frm_main.h"
#include "user_folder.h"

// Starts the presenter: fonts are warmed up before QApplication exists and finished once the style
// is set, then the user work folder is entered when the arguments ask for it, exiting with 1 on
// failure, before the main window runs.
int main(int argc, char** argv) {
    quorvel::ui::FontConfigurationWarmUp fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvel");
    QApplication::setStyle(new quorvel::ui::ApplicationStyle);
    fonts.finish();
    if (!quorvel::ui::EnterUserWorkFolderIfAsked(QApplication::arguments())) return 1;
    quorvel::presenter::FrmMain window;
    window.show();
    return app.exec();
}
