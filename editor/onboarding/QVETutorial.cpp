/*
 * Lays a guided tour over a window: a child widget that dims everything but a circle of light on
 * the current step's view, with a message bubble beside it. showTutorialFor skips tours already
 * recorded in the user defaults, drops steps it can't place, finds or creates the window's overlay
 * and presents it. Clicks and dots change currentIndex_, and they, like resizes and layout
 * changes, end in updateMessageBox, which has placement compute the geometry. Overlays are
 * registered per window when their parent changes, so a later tour reuses the same one.
 */
#include <platform/foundation/userdefaults.h>
#include <platform/graphics/path.h>
#include <platform/appkit/geometry.h>
#include <platform/appkit/painter.h>
#include <editor/onboarding/QVESpotlightEffectView.h>
#include <editor/onboarding/QVETutorial.h>
#include <editor/onboarding/QVETutorialMessageMarker.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <map>

namespace {

constexpr double kMargin = 20;
constexpr double kOuterRing = 50;
constexpr double kArrowGap = 10;

// Window -> its overlay. A window closed but kept keeps its entry; a destroyed one reads as
// a null overlay (the overlay goes with it).
std::map<const QWidget*, QPointer<QVETutorial>>& overlays() {
    static std::map<const QWidget*, QPointer<QVETutorial>> table;
    return table;
}

// The bubble's picture: a light bulb in the logo's colours, unless a file provides one.
std::shared_ptr<appkit::Image> messageImage() {
    const QString name = QStringLiteral("Message Image");
    if (auto found = appkit::Image::named(name)) return found;
    auto made = button_images::draw({24, 30}, [](appkit::Painter& p) {
        p.fillPath(graphics::Path::ellipse({2, 1, 20, 20}), QColor(0xCD, 0xDA, 0x56));
        p.fillPath(graphics::Path::rect({8, 20, 8, 4}), QColor(0xCD, 0xDA, 0x56));
        p.fillPath(graphics::Path::roundedRect({7.5, 24.5, 9, 4.5}, 1.5), QColor(0x53, 0x5B, 0xD3));
        p.fillPath(graphics::Path::ellipse({7, 5, 5, 5}), QColor(Qt::white));
    });
    // Stored under the name, so the next call finds it above instead of drawing it again.
    appkit::Image::setNamed(name, made);
    return made;
}

// Half-away rounding, as frames are placed.
double rounded(double v) { return appkit::roundHalfAway(v); }

} // namespace

// These identifiers are also the user defaults keys; resetAllTutorials clears just these, so a new
// tour must be listed here to be reset.
QStringList QVETutorial::allTutorials() {
    return {layerCreation(),     assetLinking(),      animationCreation(),
            eventRuleCreation(), discourseCreation(), sceneCreation()};
}

void QVETutorial::showTutorialFor(const QString& identifier, const QList<QVETutorialDescriptor>& descriptors,
                                  QWidget* window) {
    if (!window || didShowTutroialFor(identifier)) return;
    // Any widget of the window may be passed; the table is keyed by the top-level one.
    window = window->window();
    QList<QVETutorialDescriptor> placeable;
    for (const QVETutorialDescriptor& step : descriptors)
        if (step.focus() && step.focus()->window() == window) placeable << step;
    // Returns before the tour is marked, so it can still show later, when its views exist.
    if (placeable.isEmpty()) return;
    QVETutorial* overlay = overlayFor(window);
    if (!overlay) {
        overlay = new QVETutorial;
        overlay->setParent(window); // registers it
        // setParent delivers ParentChange before it returns, so viewDidMoveToWindow has already
        // made the entry; this lookup confirms it.
        overlay = overlayFor(window);
        if (!overlay) return;
    }
    overlay->setDescriptors(placeable);
    overlay->present();
    // Marked as soon as it shows, so a tour dismissed at its first step counts as shown.
    markTutorialShownFor(identifier);
}

void QVETutorial::showTutorialFor(const QString& identifier, const QString& message, QWidget* focus, QWidget* window,
                                  std::optional<double> radiusMultiplier, std::optional<double> innerRadius,
                                  std::optional<QPointF> offsetMultiplier, std::optional<QPointF> offset) {
    QVETutorialDescriptor step(message, focus);
    // Arguments left out keep the descriptor's own defaults.
    if (radiusMultiplier) step.setRadiusMultiplier(*radiusMultiplier);
    if (innerRadius) step.setInnerRadius(innerRadius);
    if (offsetMultiplier) step.setOffsetMultiplier(*offsetMultiplier);
    if (offset) step.setOffset(offset);
    showTutorialFor(identifier, QList<QVETutorialDescriptor>{step}, window);
}

void QVETutorial::showTutorialFor(const QString& identifier, const QStringList& messages, const QList<QWidget*>& foci,
                                  QWidget* window) {
    QList<QVETutorialDescriptor> steps;
    // The shorter list decides: three messages with two views make two steps.
    for (qsizetype i = 0; i < std::min(messages.size(), foci.size()); ++i)
        steps << QVETutorialDescriptor(messages[i], foci[i]);
    showTutorialFor(identifier, steps, window);
}

void QVETutorial::markTutorialShownFor(const QString& identifier) {
    foundation::UserDefaults::standard().setBool(true, identifier);
}

bool QVETutorial::didShowTutroialFor(const QString& identifier) {
    return foundation::UserDefaults::standard().boolForKey(identifier);
}

void QVETutorial::resetAllTutorials() {
    for (const QString& identifier : allTutorials()) foundation::UserDefaults::standard().removeObject(identifier);
}

QVETutorial* QVETutorial::overlayFor(const QWidget* window) {
    auto& table = overlays();
    const auto found = table.find(window);
    if (found == table.end()) return nullptr;
    if (!found->second) {
        // The overlay was destroyed; dropping the entry lets the caller create a new one.
        table.erase(found);
        return nullptr;
    }
    return found->second;
}

QVETutorial::QVETutorial()
    : largeOverlay_(new QVESpotlightEffectView(this)), smallOverlay_(new QVESpotlightEffectView(this)),
      messageBox_(new QVETutorialBubble(messageImage(), this)) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    reloadMessages();
    // Without steps or a window this returns at once; the overlay stays hidden until present().
    updateMessageBox();
    hide();
}

QVETutorial::~QVETutorial() {
    auto& table = overlays();
    // The guarded pointers are cleared only in the base destructors, so this overlay's entry still
    // compares equal here. Entries already null go with it.
    for (auto it = table.begin(); it != table.end();)
        it = it->second == this || !it->second ? table.erase(it) : std::next(it);
}

void QVETutorial::setDescriptors(const QList<QVETutorialDescriptor>& descriptors) {
    descriptors_ = descriptors;
    // Reset before the update below, as the old index may lie past the end of the new steps.
    currentIndex_ = 0;
    reloadMessages();
    updateMessageBox();
}

void QVETutorial::reloadMessages() {
    QList<QVETutorialMessageMarker*> dots;
    // A tour of one step gets no dots.
    if (descriptors_.size() > 1) {
        // The action holds a guarded pointer, so a dot clicked after the overlay is gone does
        // nothing.
        QPointer<QVETutorial> self(this);
        for (int i = 0; i < descriptors_.size(); ++i) {
            auto* dot = new QVETutorialMessageMarker(i);
            dot->setAction([self](QVETutorialMessageMarker* marker) {
                if (!self) return;
                self->currentIndex_ = marker->index();
                self->updateMessageBox();
            });
            dots << dot;
        }
    }
    messageBox_->setMarkers(dots);
}

// Works in the overlay's coordinates with y up; r is the lit view's frame and m half the bubble's
// height. For r at (300, 200) sized 100 x 40, a radius multiplier of 1 and no offsets, the light
// is at (350, 220) with radii 100 and 150. With the gap, d is 160, so the bubble starts at x = 510
// on the right or ends at 190 on the left.
QVETutorial::Placement QVETutorial::placement(const QVETutorialDescriptor& step, const QRectF& r, const QSizeF& bounds,
                                              double contentMaxX, QVETutorialBubbleArrangement current, double m) {
    Placement out;
    const QPointF c = r.center();
    // The multiplier shifts the light by a share of the view's size: (0.5, 0) puts it on the
    // middle of the right edge. A plain offset is added on top.
    out.light =
        QPointF(c.x() + step.offsetMultiplier().x() * r.width(), c.y() + step.offsetMultiplier().y() * r.height());
    if (step.offset()) out.light += *step.offset();
    const QPointF p = out.light;
    // A fixed inner radius wins over the multiplier, which scales the view's width.
    out.innerRadius = step.innerRadius() ? *step.innerRadius() : r.width() * step.radiusMultiplier();
    out.outerRadius = out.innerRadius + kOuterRing;
    const double d = out.outerRadius + kArrowGap;
    const double xLeft = p.x() - d - QVETutorialBubble::Width;
    const double xRight = p.x() + d;
    const bool leftFits = xLeft >= kMargin;
    const bool rightFits = xRight + QVETutorialBubble::Width <= contentMaxX - kMargin;
    out.arrangement = current;
    // The arrangement left puts the bubble to the right of the light, and right to its left. It
    // changes only when the current side doesn't fit and the other does; if both or neither fit,
    // the bubble stays on its side from step to step.
    if (current == QVETutorialBubbleArrangement::left && leftFits && !rightFits)
        out.arrangement = QVETutorialBubbleArrangement::right;
    else if (current == QVETutorialBubbleArrangement::right && rightFits && !leftFits)
        out.arrangement = QVETutorialBubbleArrangement::left;
    const double x = out.arrangement == QVETutorialBubbleArrangement::left ? xRight : xLeft;
    const double top = p.y() - m + QVETutorialBubble::Height;
    // Lowers the bubble if its top would come within 20 of the upper edge. With bounds 600 high, a
    // bubble 100 high, m = 50 and the light at 560, top is 610, so y becomes 510 - 30 = 480.
    const double y = p.y() - m + std::min(0.0, (bounds.height() - kMargin) - top);
    out.bubbleOrigin = QPointF(rounded(x), rounded(y));
    return out;
}

void QVETutorial::updateMessageBox() {
    if (currentIndex_ < 0 || currentIndex_ >= descriptors_.size() || !window_) return;
    const QVETutorialDescriptor& step = descriptors_[currentIndex_];
    messageBox_->messageField()->setText(step.message());
    for (QVETutorialMessageMarker* dot : messageBox_->markers()) dot->setSelected(dot->index() == currentIndex_);
    QWidget* focus = step.focus();
    // The view may have been destroyed or moved to another window since the tour began; the text
    // has changed by now, but the circles and the bubble stay put.
    if (!focus || focus->window() != window_) return;
    // The focus view's frame, y up in our coordinates.
    const QRect qt(focus->mapTo(window_, QPoint(0, 0)) - mapTo(window_, QPoint(0, 0)), focus->size());
    // Turns Qt's y down into y up: a view 30 from the top and 40 high in an overlay 600 high gets
    // y = 530.
    const QRectF frame(qt.x(), height() - qt.y() - qt.height(), qt.width(), qt.height());
    const Placement place = placement(step, frame, size(), window_->width(), messageBox_->arrowConfiguration(),
                                      messageBox_->height() / 2.0);
    smallOverlay_->setFocus(place.light);
    smallOverlay_->setRadius(place.innerRadius);
    largeOverlay_->setFocus(place.light);
    largeOverlay_->setRadius(place.outerRadius);
    if (place.arrangement != messageBox_->arrowConfiguration()) messageBox_->setArrowConfiguration(place.arrangement);
    // Turns y back for Qt: an origin of 480 for a bubble 100 high in 600 becomes 20 from the top.
    messageBox_->move(int(place.bubbleOrigin.x()), int(height() - place.bubbleOrigin.y() - messageBox_->height()));
}

void QVETutorial::present() {
    show();
    raise();
    if (window_) setFocus(Qt::OtherFocusReason);
    // Placed again on every showing, since views may have moved while the overlay was hidden.
    updateMessageBox();
}

// The overlay stays registered and is reused by the window's next tour.
void QVETutorial::dismiss() { hide(); }

bool QVETutorial::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) viewDidMoveToWindow();
    return QWidget::event(event);
}

void QVETutorial::viewDidMoveToWindow() {
    auto& table = overlays();
    for (auto it = table.begin(); it != table.end();) it = it->second == this ? table.erase(it) : std::next(it);
    // Must come before window_ is overwritten, or the former window would keep sending its events
    // here.
    if (window_) window_->removeEventFilter(this);
    // A widget without a parent is its own window(), so the parent is checked first.
    window_ = parentWidget() ? window() : nullptr;
    if (!window_) return;
    table[window_] = this;
    window_->installEventFilter(this);
    fitToWindow();
}

void QVETutorial::fitToWindow() {
    // The geometry below is in the window's coordinates, which holds only for a direct child of
    // it.
    if (!window_ || parentWidget() != window_) return;
    // The title bar lies outside the widget; the window's menu bar stands in for it, so its
    // menus stay reachable while a tour shows.
    int top = 0;
    if (auto* bar = window_->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly); bar && bar->isVisible())
        top = bar->geometry().bottom() + 1;
    setGeometry(window_->rect().adjusted(0, top, 0, 0));
    if (isVisible()) raise();
}

bool QVETutorial::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Resize:
            fitToWindow();
            break;
        case QEvent::ChildAdded:
            // ChildAdded can arrive while the child is still being built, so the overlay goes back
            // on top once control returns to the event loop. With this as context, the call is
            // dropped if the overlay dies first.
            if (isVisible()) QTimer::singleShot(0, this, [this] { raise(); });
            break;
        case QEvent::Show:
        case QEvent::LayoutRequest:
            fitToWindow();
            // Once the window has laid its views out, so the light falls where they are.
            QTimer::singleShot(0, this, [this] { updateMessageBox(); });
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QVETutorial::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    largeOverlay_->setGeometry(rect());
    smallOverlay_->setGeometry(rect());
    // The y flip depends on the overlay's height, so each new size needs a new placement.
    updateMessageBox();
}

void QVETutorial::mousePressEvent(QMouseEvent* event) {
    // Keeps the press from passing on to the window beneath.
    event->accept();
    const QPoint at = event->position().toPoint();
    const QPoint inBubble = messageBox_->mapFrom(this, at);
    // Tested before the bubble, which contains the icon; otherwise a click on it would go to the
    // next step.
    if (messageBox_->closeIcon()->geometry().contains(inBubble)) {
        dismiss();
    } else if (messageBox_->geometry().contains(at) && currentIndex_ + 1 < descriptors_.size()) {
        // In a tour of three steps, bubble clicks at index 0 and 1 advance; at index 2, as
        // anywhere outside the bubble, a click ends the tour.
        ++currentIndex_;
        updateMessageBox();
    } else {
        dismiss();
    }
}
