/*
 * Wraps the base style so that the toolbar's two overflow icons come from a LazyIconEngine. That
 * engine asks the base style for the real icon only when Qt first paints, sizes or queries it.
 * Every other standard icon goes straight to the base style.
 */
#include "app_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

#include <functional>
#include <utility>

namespace quorvel::ui {
namespace {

// An icon made by `make` the first time it is drawn or measured.
class LazyIconEngine final : public QIconEngine {
public:
    explicit LazyIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    // The copy takes make_, icon_ and made_ as they stand, so an engine copied before its first
    // use makes its own icon later.
    QIconEngine* clone() const override { return new LazyIconEngine(*this); }

private:
    // made_, rather than icon_.isNull(), marks the first call, so a maker that returns a null icon
    // is still called only once.
    QIcon& icon() {
        if (!made_) {
            icon_ = make_();
            made_ = true;
        }
        return icon_;
    }

    std::function<QIcon()> make_;
    QIcon icon_;
    bool made_ = false;
};

}  // namespace

ApplicationStyle::ApplicationStyle() = default;

QIcon ApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                     const QWidget* widget) const {
    if (standardIcon != SP_ToolBarHorizontalExtensionButton && standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The option and the widget are not kept: the overflow buttons' pictures depend on neither.
    QPointer<QStyle> base(baseStyle());
    // The QPointer becomes null if the base style is destroyed before the icon is first needed,
    // and the icon then comes out null.
    return QIcon(new LazyIconEngine([standardIcon, base] {
        return base ? base->standardIcon(standardIcon, nullptr, nullptr) : QIcon();
    }));
}

}  // namespace quorvel::ui
