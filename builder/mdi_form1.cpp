#include "mdi_form1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "builder_state.h"
#include "frm_properties.h"
#include "frm_test_build.h"
#include "windows.h"

namespace quorvel::builder {

namespace {
MDIForm1* g_frame = nullptr;
}

MDIForm1* MainFrame() { return g_frame; }

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
    g_frame = this;
    setObjectName("MDIForm1");
    setWindowTitle("Quorvel BUILDER v2.0");

    area_ = new QMdiArea(this);
    area_->setObjectName("MDIClient");
    area_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(area_);

    InitStartupPaths(QDir::currentPath().toStdString(),
                     QCoreApplication::applicationDirPath().toStdString());
}

MDIForm1::~MDIForm1() {
    if (g_frame == this) g_frame = nullptr;
}

QMdiSubWindow* MDIForm1::addChild(QWidget* form) {
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->widget() == form) return sub;
    form->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area_->addSubWindow(form, form->windowFlags() & ~Qt::WindowType_Mask);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(form->objectName() + "Window");
    sub->hide();
    return sub;
}

QMdiSubWindow* MDIForm1::showChild(QWidget* form) {
    QMdiSubWindow* sub = addChild(form);
    sub->show();
    form->show();
    area_->setActiveSubWindow(sub);
    return sub;
}

void MDIForm1::setEditCommandsEnabled(bool enabled) {
    if (mnuOpen_) mnuOpen_->setEnabled(enabled);
    if (mnuNew_) mnuNew_->setEnabled(enabled);
}

FrmTestBuild* MDIForm1::questionEditor() const { return findChild<FrmTestBuild*>(); }
FrmProperties* MDIForm1::propertiesView() const { return findChild<FrmProperties*>(); }

FrmProperties* MDIForm1::ensurePropertiesView() {
    if (FrmProperties* view = propertiesView()) return view;
    auto* view = new FrmProperties;
    addChild(view);
    return view;
}

void MDIForm1::openTestViews() {
    FrmTestBuild* editor = questionEditor();
    if (!editor) editor = new FrmTestBuild;
    showChild(editor);
    editor->openEditor();
    FrmProperties* properties = ensurePropertiesView();
    properties->LoadProperties();
    showChild(properties);
}

void MDIForm1::openExistingTest() {}
void MDIForm1::createNewTest() {}
void MDIForm1::launchPresenter() {}

}  // namespace quorvel::builder
