/*
 * Turns touches and select presses into events for registered targets, and shows a button's images
 * and title for its current state. The touch handlers share tracking_: touchesBegan sets it, and
 * the later handlers do nothing without it. A state setter that changes something calls
 * stateDidChange, which Button routes to refresh; that picks the parts for the state bits, inserts
 * them when first needed and asks for layout if the image size or title changed. The highlight is
 * updated before the event is sent, so an action sees the new state.
 */
#include <platform/ui/control.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

// ---- Control ----

unsigned Control::state() const {
    // The bits combine: a highlighted and selected control gives 1 | 4 = 5, which Button uses as a
    // map key.
    unsigned s = StateNormal;
    if (highlighted_) s |= StateHighlighted;
    if (!enabled_) s |= StateDisabled;
    if (selected_) s |= StateSelected;
    return s;
}

void Control::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // Cleared directly rather than through setHighlighted, so that both changes reach
    // stateDidChange in one call.
    if (!e) highlighted_ = false;
    stateDidChange();
}

void Control::setHighlighted(bool h) {
    // touchesMoved calls this for each move it handles; returning early means a button refreshes
    // only when the touch crosses its edge.
    if (h == highlighted_) return;
    highlighted_ = h;
    stateDidChange();
}

void Control::setSelected(bool s) {
    if (s == selected_) return;
    selected_ = s;
    stateDidChange();
}

int Control::addTarget(const void* owner, unsigned events, Action action) {
    targets_.push_back({nextId_, owner, events, std::move(action)});
    return nextId_++;
}

void Control::removeTarget(const void* owner, unsigned events) {
    // Only the given event bits are cleared. A target added for TouchDown | TouchCancel survives
    // the removal of TouchDown and still hears TouchCancel; the entry goes once no bits are left.
    for (auto& t : targets_)
        if (t.owner == owner) t.events &= ~events;
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [](const Target& t) { return t.events == 0; }),
                   targets_.end());
}

void Control::removeTarget(int id) {
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.id == id; }),
                   targets_.end());
}

void Control::sendActions(unsigned events) {
    // Keep the control alive and tolerate targets added or removed by an action.
    auto keep = ref();
    // The copy fixes who is called: a target removed by an earlier action still runs in this
    // round, and one added runs from the next send on.
    std::vector<Target> now = targets_;
    for (auto& t : now)
        if ((t.events & events) && t.action) t.action(*this);
}

ViewRef Control::hitTest(const QPointF& point) {
    if (!enabled_) {
        // A disabled control takes no touches but does not hide what lies under it in its tree.
        ViewRef hit = View::hitTest(point);
        return hit.get() == this ? nullptr : hit;
    }
    return View::hitTest(point);
}

void Control::touchesBegan(const Touches& touches) {
    if (!enabled_ || touches.empty()) return;
    tracking_ = true;
    setHighlighted(true);
    sendActions(TouchDown);
}

void Control::touchesMoved(const Touches& touches) {
    if (!tracking_ || touches.empty()) return;
    // The first touch of the batch alone decides whether the control counts as touched inside.
    const bool inside = pointInside(touches.front()->locationInView(this));
    setHighlighted(inside);
    sendActions(inside ? TouchDragInside : TouchDragOutside);
}

void Control::touchesEnded(const Touches& touches) {
    if (!tracking_ || touches.empty()) return;
    // Tracking and highlight are both cleared before the actions run, so an action that reads
    // isTracking or state finds the touch already over.
    tracking_ = false;
    const bool inside = pointInside(touches.front()->locationInView(this));
    setHighlighted(false);
    // Both bits go out in one call, so a target registered for both runs once, not twice.
    sendActions(inside ? (TouchUpInside | PrimaryActionTriggered) : TouchUpOutside);
}

void Control::touchesCancelled(const Touches&) {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActions(TouchCancel);
}

void Control::pressesEnded(const std::vector<Press>& presses) {
    // The first select press handles the whole batch. Without one, or while disabled, the presses
    // go on to the base responder.
    for (auto& p : presses)
        if (p.type == PressType::Select && enabled_) {
            sendActions(PrimaryActionTriggered | TouchUpInside);
            return;
        }
    Control::Responder::pressesEnded(presses);
}

// ---- Button ----

Button::Button() : Button(QRectF()) {}

Button::Button(const QRectF& frame) : Control(frame) {
    drawsNothing_ = true; // its parts are subviews
    // The parts are only created here. refresh inserts each into the view tree the first time it
    // has something to show.
    backgroundView_ = std::make_shared<ImageView>();
    backgroundView_->setUserInteractionEnabled(false);
    imageView_ = std::make_shared<ImageView>();
    imageView_->setUserInteractionEnabled(false);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setUserInteractionEnabled(false);
    titleLabel_->setTextAlignment(graphics::TextAlignment::Center);
    titleLabel_->setHidden(true);
}

template <typename T> T Button::lookup(const std::map<unsigned, T>& m, unsigned state) {
    // Exact state, then selected, highlighted or disabled alone, then normal.
    if (m.empty()) return T();
    // With entries for 0, 1 and 4, state 5 has no exact match and takes entry 4, because selected
    // is tried before highlighted.
    if (auto it = m.find(state); it != m.end()) return it->second;
    for (unsigned bit : {unsigned(StateSelected), unsigned(StateHighlighted), unsigned(StateDisabled)})
        if (state & bit)
            if (auto it = m.find(bit); it != m.end()) return it->second;
    if (auto it = m.find(StateNormal); it != m.end()) return it->second;
    return T();
}

void Button::setImage(const QImage& image, unsigned state) {
    // A null image is stored too and counts as the state's own, so it hides the image for that
    // state instead of falling back to the normal one.
    images_[state] = image;
    refresh();
}
QImage Button::imageForState(unsigned state) const { return lookup(images_, state); }
void Button::setBackgroundImage(const QImage& image, unsigned state) {
    backgrounds_[state] = image;
    refresh();
}
QImage Button::backgroundImageForState(unsigned state) const { return lookup(backgrounds_, state); }
void Button::setTitle(const QString& title, unsigned state) {
    titles_[state] = title;
    refresh();
}
QString Button::titleForState(unsigned state) const { return lookup(titles_, state); }
void Button::setTitleColor(const QColor& color, unsigned state) {
    colors_[state] = color;
    refresh();
}

QColor Button::titleColorForState(unsigned state) const {
    // White applies only while no colour has been set for any state.
    if (colors_.empty()) return Qt::white;
    return lookup(colors_, state);
}

namespace {
QImage dimmed(const QImage& image, double darkness) {
    if (image.isNull() || darkness <= 0) return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    // Source-atop keeps the destination's alpha, so transparent pixels stay transparent; a
    // darkness of 0.3 leaves about 70% of each colour.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(out.rect(), QColor(0, 0, 0, int(std::lround(255 * darkness))));
    return out;
}
} // namespace

void Button::refresh() {
    const unsigned s = state();
    QImage image = imageForState(s);
    // The test is for an entry under exactly this state. In state 5 an image borrowed from entry 4
    // is still dimmed, while one set for 5 is shown as it is.
    if (isHighlighted() && adjustsHighlighted_ && !images_.count(s)) image = dimmed(image, 0.3);
    // The parts are laid out again only when their sizes may have changed.
    const QSizeF oldImage = imageView_->isHidden() ? QSizeF() : ImageView::pointSize(imageView_->image());
    // Taken before setText below replaces it. A hidden part counts as empty, so showing or hiding
    // the title also registers as a change.
    const QString oldTitle = titleLabel_->isHidden() ? QString() : titleLabel_->text();
    // Parts appear behind whatever else the button holds: background, image, title.
    auto place = [this](const ViewRef& part, std::initializer_list<const View*> below) {
        // A part already in the tree keeps its position, so the order is settled at its first
        // insertion.
        if (part->superview()) return;
        // The index ends just past the last of the listed views, or at 0 if none is present. With
        // subviews [background, other], the image goes in at 1, above the background and below the
        // other view.
        size_t at = 0;
        for (size_t i = 0; i < subviews().size(); ++i)
            for (const View* b : below)
                if (subviews()[i].get() == b) at = i + 1;
        insertSubview(part, at);
    };
    if (!image.isNull()) place(imageView_, {backgroundView_.get()});
    imageView_->setImage(image);
    imageView_->setHidden(image.isNull());
    imageView_->setAlpha(!isEnabled() && adjustsDisabled_ && !images_.count(s) ? 0.5 : 1.0);

    const QImage bg = backgroundImageForState(s);
    if (!bg.isNull()) place(backgroundView_, {});
    backgroundView_->setImage(bg);
    backgroundView_->setHidden(bg.isNull());

    const QString title = titleForState(s);
    if (!title.isEmpty()) place(titleLabel_, {backgroundView_.get(), imageView_.get()});
    titleLabel_->setText(title);
    titleLabel_->setTextColor(titleColorForState(s));
    titleLabel_->setHidden(title.isEmpty());
    // Uses the same invalid QSizeF for "no image" as oldImage does, so going from none to none
    // asks for no layout. The background needs no check, since layoutSubviews gives it the full
    // bounds whatever its image.
    const QSizeF newImage = image.isNull() ? QSizeF() : ImageView::pointSize(image);
    if (newImage != oldImage || title != oldTitle) setNeedsLayout();
}

QSizeF Button::sizeThatFits(const QSizeF&) const {
    const QSizeF i = ImageView::pointSize(currentImage());
    const QSizeF t = titleLabel_->isHidden() ? QSizeF(0, 0) : titleLabel_->sizeThatFits(QSizeF(0, 0));
    const QSizeF b = ImageView::pointSize(backgroundImageForState(state()));
    // Image and title sit side by side over the background. An image of 20 x 20, a title of 50 x
    // 16 and a background of 60 x 30 give 70 x 30.
    return QSizeF(std::max(i.width() + t.width(), b.width()), std::max({i.height(), t.height(), b.height()}));
}

void Button::layoutSubviews() {
    Control::layoutSubviews();
    const QRectF b = bounds();
    backgroundView_->setFrame(b);
    const QSizeF i = imageView_->isHidden() ? QSizeF(0, 0) : ImageView::pointSize(imageView_->image());
    QSizeF t = titleLabel_->isHidden() ? QSizeF(0, 0) : titleLabel_->sizeThatFits(QSizeF(0, 0));
    // The image keeps its size and the title gives way. In bounds 100 wide, an image of 40 and a
    // title of 80 leave the title 60; the max keeps the width from going negative when the image
    // alone is wider.
    t.setWidth(std::min(t.width(), std::max(0.0, b.width() - i.width())));
    // Image and title are centred as one group: in bounds 100 wide starting at 0, an image of 20
    // and a title of 40 start at 20 and 40.
    const double left = b.left() + (b.width() - i.width() - t.width()) / 2;
    imageView_->setFrame(QRectF(left, b.top() + (b.height() - i.height()) / 2, i.width(), i.height()));
    titleLabel_->setFrame(QRectF(left + i.width(), b.top() + (b.height() - t.height()) / 2, t.width(), t.height()));
}

void Button::draw(QPainter&, const QRectF&) const {}

} // namespace ui
