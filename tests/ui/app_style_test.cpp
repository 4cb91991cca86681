// The programs' style: the overflow buttons' pictures are made when first drawn, and
// look as the desktop style draws them; every other picture is the desktop style's.
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QStyleFactory>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app_style.h"

using namespace quorvel;

TEST(ApplicationStyle, OverflowPicturesAreTheDesktopStylesMadeWhenFirstDrawn) {
    ui::ApplicationStyle style;
    QStyle* desktop = style.baseStyle();
    ASSERT_NE(desktop, nullptr);
    for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon lazy = style.standardIcon(which);
        EXPECT_FALSE(lazy.isNull());
        EXPECT_EQ(lazy.pixmap(16, 16).toImage(), desktop->standardIcon(which).pixmap(16, 16).toImage());
    }
    const QIcon other = style.standardIcon(QStyle::SP_DialogOkButton);
    EXPECT_EQ(other.pixmap(16, 16).toImage(), desktop->standardIcon(QStyle::SP_DialogOkButton).pixmap(16, 16).toImage());

    // A menu bar too narrow for its menus shows its overflow button with the picture.
    QMenuBar bar;
    bar.setStyle(&style);
    for (const char* title : {"&File", "&Options", "&Window", "&Help"}) bar.addMenu(title);
    bar.resize(40, bar.sizeHint().height());
    bar.show();
    QApplication::processEvents();
    QToolButton* more = bar.findChild<QToolButton*>();
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->icon().pixmap(16, 16).isNull());
}
