/*
 * Builds a button from an optional icon, caption and background, and shows its state through
 * colour and alpha. The constructors all go through build, which creates the parts, settles the
 * size, stacks them in the button's image view and centres icon and caption as a pair. From then
 * on the state, colour and alpha setters store their value and end in updateColorsAndAlphas, which
 * works out the whole look again from the current state. A return to the foreground does the same.
 */
#include <platform/foundation/device.h>
#include <platform/ui/window.h>
#include <player/overlay/QFNInterfaceButton.h>
#include <player/theme/QFNUIKitExtensions.h>

#include <cmath>

// A marker, not a real size: build compares both dimensions with it and then takes the size from
// the parts.
const QSizeF QFNInterfaceButtonAutoResizingSize(std::numeric_limits<double>::max(), std::numeric_limits<double>::max());

graphics::Color QFNInterfaceButton::defaultColorNormal() { return graphics::Color::black(); }
graphics::Color QFNInterfaceButton::defaultColorSelected() { return QFNColorExtensions::quillonblueColor(); }

QFNInterfaceButton::QFNInterfaceButton() { build(QSizeF(0, 0), {}, std::nullopt, QString(), {}, nullptr); }

QFNInterfaceButton::QFNInterfaceButton(const QRectF& frame) {
    build(frame.size(), {}, std::nullopt, QString(), {}, nullptr);
}

QFNInterfaceButton::QFNInterfaceButton(const graphics::Image& icon, Action action) {
    build(QFNInterfaceButtonAutoResizingSize, icon, std::nullopt, QString(), {}, std::move(action));
}

QFNInterfaceButton::QFNInterfaceButton(const graphics::Image& icon, const graphics::Image& background, Action action) {
    build(QFNInterfaceButtonAutoResizingSize, icon, std::nullopt, QString(), background, std::move(action));
}

QFNInterfaceButton::QFNInterfaceButton(const QSizeF& size, const graphics::Image& icon,
                                       const std::optional<QFont>& font, const QString& text,
                                       const graphics::Image& background, Action action) {
    build(size, icon, font, text, background, std::move(action));
}

QFNInterfaceButton::~QFNInterfaceButton() = default;

void QFNInterfaceButton::build(const QSizeF& size, const graphics::Image& icon, const std::optional<QFont>& font,
                               const QString& text, const graphics::Image& background, Action action) {
    if (!icon.isNull()) {
        // A plain view whose background shows through the icon's shape.
        iconView_ = ui::View::make(QRectF(QPointF(0, 0), icon.size()));
        iconView_->setUserInteractionEnabled(false);
        iconView_->setMaskImage(ui::ImageView::fromImage(icon));
    }
    if (!text.isNull()) {
        textLabel_ = std::make_shared<ui::Label>();
        textLabel_->setBackgroundColor(std::nullopt);
        if (font) textLabel_->setFont(*font);
        // Text, font and upper-casing must be in place before sizeToFit, since the measured label
        // feeds the automatic size and the layout below.
        textLabel_->setText(text.toUpper());
        textLabel_->sizeToFit();
    }
    if (!background.isNull()) backgroundView_ = std::make_shared<ui::ImageView>(ui::ImageView::fromImage(background));

    QSizeF s = size;
    if (size.width() == QFNInterfaceButtonAutoResizingSize.width() &&
        size.height() == QFNInterfaceButtonAutoResizingSize.height()) {
        const QSizeF i = iconView_ ? iconView_->bounds().size() : QSizeF(0, 0);
        const QSizeF t = textLabel_ ? textLabel_->bounds().size() : QSizeF(0, 0);
        const QSizeF b = backgroundView_ ? backgroundView_->bounds().size() : QSizeF(0, 0);
        // Icon and caption stand side by side, with the background behind them. An icon of 20 x
        // 20, a caption of 60 x 14 and a background of 70 x 30 give max(80, 70) x 30, so 80 x 30.
        s = QSizeF(std::max(i.width() + t.width(), b.width()), std::max({i.height(), t.height(), b.height()}));
    }
    setFrame(QRectF(QPointF(0, 0), s));
    setImage(ui::ImageView::fromImage(QFNImageMakers::imageWithColor(graphics::Color::clear(), s)));
    // Highlighting is shown by the alphas set in updateColorsAndAlphas instead.
    setAdjustsImageWhenHighlighted(false);
    layoutIfNeeded();
    if (action) addTarget(nullptr, ui::TouchUpInside, std::move(action));

    ui::ImageView& holder = *imageView();
    if (!holder.superview()) addSubview(imageView());
    // The parts are placed relative to the image view's bounds, so it needs its full size before
    // any of them is positioned.
    holder.setFrame(bounds());
    const QRectF hb = holder.bounds();
    if (iconView_) {
        iconView_->setCenter(QPointF(iconView_->bounds().width() / 2, hb.center().y()));
        // Icon, caption and background are each inserted at index 0, so every later one goes
        // beneath those before it and the background ends up lowest. Changing the order of these
        // blocks changes the stacking.
        holder.insertSubview(iconView_, 0);
    }
    if (textLabel_) {
        const double left = iconView_ ? iconView_->frame().right() : 0;
        QFNViewExtensions::setDefaultOrigin(
            *textLabel_, QPointF(left, std::floor((hb.height() - textLabel_->bounds().height()) / 2)));
        holder.insertSubview(textLabel_, 0);
    }
    if (backgroundView_) {
        backgroundView_->setCenter(hb.center());
        holder.insertSubview(backgroundView_, 0);
    }
    // Centre icon and caption together.
    const double right = textLabel_ ? textLabel_->frame().right() : (iconView_ ? iconView_->frame().right() : 0);
    // So far the pair starts at the left edge. With an icon 20 wide, a caption 60 wide and a
    // button of 120, right is 80 and the shift 20, which puts the icon at 20 to 40 and the caption
    // at 40 to 100. Rounding keeps the shift to whole points; the background is centred already
    // and stays put.
    const double shift = std::round((hb.width() - right) / 2);
    for (const ui::ViewRef& v : {iconView_, ui::ViewRef(textLabel_)})
        if (v) v->setCenter(v->center() + QPointF(shift, 0));

    colorNormal_ = defaultColorNormal();
    colorSelected_ = defaultColorSelected();
    for (const ui::ViewRef& v : {iconView_, ui::ViewRef(textLabel_)}) {
        // Either view may be null here. The lists hold weak references, and live leaves out the
        // empty ones just as it does views that have since been destroyed.
        foreground_.push_back(v);
        highlighting_.push_back(v);
    }
    // Needs the default colours and both lists from above, or the first look would miss them.
    updateColorsAndAlphas(false);
    observer_ = foundation::NotificationCenter::defaultCenter().observe(
        ui::ApplicationWillEnterForegroundNotification, {},
        [this](const foundation::Notification& n) { willEnterForeground(n); });
}

namespace {
// Returns strong references, so the views stay alive while a caller loops over them.
std::vector<ui::ViewRef> live(const std::vector<std::weak_ptr<ui::View>>& views) {
    std::vector<ui::ViewRef> out;
    for (auto& w : views)
        if (auto v = w.lock()) out.push_back(v);
    return out;
}
} // namespace

std::vector<ui::ViewRef> QFNInterfaceButton::foregroundViews() const { return live(foreground_); }
std::vector<ui::ViewRef> QFNInterfaceButton::highlightingViews() const { return live(highlighting_); }

void QFNInterfaceButton::setEnabled(bool e) {
    Button::setEnabled(e);
    updateColorsAndAlphas(false);
}

// The one state change that fades; enabling and selecting take effect at once.
void QFNInterfaceButton::setHighlighted(bool h) {
    Button::setHighlighted(h);
    updateColorsAndAlphas(true);
}

void QFNInterfaceButton::setSelected(bool s) {
    Button::setSelected(s);
    updateColorsAndAlphas(false);
}

// Colour depends on selection alone, so a disabled button that is selected has the selected colour
// with the disabled alpha. Highlighting counts only while the button is enabled and not selected.
void QFNInterfaceButton::updateColorsAndAlphas(bool animated) {
    const QColor color = (isSelected() ? colorSelected_ : colorNormal_).toQColor();
    if (iconView_) iconView_->setBackgroundColor(color);
    if (textLabel_) textLabel_->setTextColor(color);
    if (isEnabled() && !isSelected()) {
        const double a = isHighlighted() ? alphaHighlighted_ : alphaNormal_;
        ui::View::animate(animated ? 0.25 : 0, 0, {ui::AnimationCurve::Linear, true, false}, [&] {
            for (auto& v : highlightingViews()) v->setAlpha(a);
        });
    } else {
        const double a = isEnabled() ? alphaSelected_ : alphaDisabled_;
        ui::View::performWithoutAnimation([&] {
            for (auto& v : foregroundViews()) {
                // A highlight fade may still be running when the button becomes selected or
                // disabled; it is removed so that the fixed alpha holds at once.
                v->removeAllViewAnimations();
                v->setAlpha(a);
            }
        });
    }
}

// Swaps only the mask: the icon view keeps its size, place and colour, and the button is not laid
// out again. A button built without an icon stays without one.
void QFNInterfaceButton::replaceIconWithIcon(const graphics::Image& icon) {
    if (iconView_) iconView_->setMaskImage(ui::ImageView::fromImage(icon));
}

void QFNInterfaceButton::replaceBackgroundWithBackground(const graphics::Image& background) {
    if (backgroundView_) backgroundView_->setImage(ui::ImageView::fromImage(background));
}

void QFNInterfaceButton::willEnterForeground(const foundation::Notification&) { updateColorsAndAlphas(false); }

// Like the setters after it, reapplies the look without a fade, so a new value for the state now
// showing is seen immediately.
void QFNInterfaceButton::setColorNormal(const graphics::Color& c) {
    colorNormal_ = c;
    updateColorsAndAlphas(false);
}
void QFNInterfaceButton::setColorSelected(const graphics::Color& c) {
    colorSelected_ = c;
    updateColorsAndAlphas(false);
}
void QFNInterfaceButton::setAlphaNormal(double a) {
    alphaNormal_ = a;
    updateColorsAndAlphas(false);
}
void QFNInterfaceButton::setAlphaHighlighted(double a) {
    alphaHighlighted_ = a;
    updateColorsAndAlphas(false);
}
void QFNInterfaceButton::setAlphaSelected(double a) {
    alphaSelected_ = a;
    updateColorsAndAlphas(false);
}
