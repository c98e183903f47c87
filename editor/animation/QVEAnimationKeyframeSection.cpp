/*
 * Shows one keyframe's values in an inspector block and turns each control change into an edit of
 * a named property on a model object. Data comes in through setKeyframe and reloadFromKeyframe,
 * which pick the kind, fill the controls and show the ones that kind needs; user changes arrive in
 * updatedControl and leave through edit. The kind and the neighbouring keyframes decide both which
 * rows are visible and where layoutForWidth puts them, so a reload has to run before the layout
 * that follows it. The keyframe is held weakly, so each method locks it again and copes with its
 * having gone.
 */
#include <platform/foundation/numbers.h>
#include <platform/appkit/geometry.h>
#include <library/model/QFNAnimation.h>
#include <editor/animation/QVEAnimationAdvancedDetailsSection.h>
#include <editor/animation/QVEAnimationKeyframeSection.h>
#include <editor/inspector/InspectorViews.h>
#include <editor/inspector/QVEItemwiseControlObserver.h>
#include <editor/inspector/QVEResizingContainer.h>
#include <editor/inspector/QVEStackSectionContentView.h>
#include <editor/inspector/QVEValueDial.h>
#include <editor/widgets/buttons/QVERoundedRectButton.h>
#include <editor/widgets/compound/QVELinkedFieldControl.h>
#include <editor/widgets/compound/QVESliderWithFieldControl.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/customdrawn/QVECurveEditor.h>
#include <editor/widgets/popovers/QVEToolTip.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kPercentStyle = 3;
// Top of the first row inside the block. With no kind chosen, the time row takes this place
// itself.
constexpr double kKindRowTop = 28;
constexpr double kEdge = 5;
// Used both to build the button and to centre it in layoutForWidth, so the two stay in step.
constexpr QSizeF kDeleteSize{176, 30};

// A keyframe block is framed all round in the button colour.
class KeyframeContentView : public QVEStackSectionContentView {
public:
    using QVEStackSectionContentView::QVEStackSectionContentView;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QVEStyle::sidePanelColor());
        // The stroke is centred on the rectangle's edge, so a pen of 2 needs an inset of 1 to stay
        // inside the widget. In a view 100 wide the edges lie at 1 and 99, and the strokes cover 0
        // to 2 and 98 to 100.
        p.setPen(QPen(QVEStyle::mainButtonColor(), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

QRectF frameOf(QWidget* view) { return appkit::frame(view); }

// Puts a view's left edge at x with its vertical centre on another view's.
void placeBeside(QWidget* view, double x, QWidget* centreOn) {
    // Only the origin moves, so the view must already have its final height. Centred on a view
    // whose middle is at 37, a field 24 high gets its top at 37 - 12 = 25.
    const QRectF r = frameOf(view);
    appkit::setFrameOrigin(view, {x, frameOf(centreOn).center().y() - r.height() / 2});
}

// Separates "no number" from a real 0: callers must look at ok before they use the result, or an
// empty value would be written to the model as 0.
double numberOf(const QVariant& value, bool* ok) {
    *ok = foundation::isNumber(value);
    return *ok ? value.toDouble() : 0;
}

} // namespace

// Builds the controls of every kind once and hides the kind-specific ones; later reloads only
// switch visibility. They are children of the content view, which therefore has to be installed
// before it is asked for here, and which deletes them with itself.
QVEAnimationKeyframeSection::QVEAnimationKeyframeSection(QWidget* parent) : QVEControlStackSection(parent) {
    setContentView(new KeyframeContentView());
    setCollapsible(true);
    QWidget* cv = contentView();
    const QFont& medium = QVEStyle::mediumFont();
    timeLabel_ = inspector_views::caption(QStringLiteral("Keyframe Time"), medium, cv);
    timeToolTip_ = new QVEToolTip(QStringLiteral("Relative time to start of animation."), cv);
    timeField_ = inspector_views::numberField(QVEResizingContainer::largeFieldSize(), cv);
    timingLabel_ = inspector_views::caption(QStringLiteral("Timing"), medium, cv);
    curveEditor_ = new QVECurveEditor(QRectF(0, 0, 200, 200), cv);
    details_ = new QVEAnimationAdvancedDetailsSection(QStringLiteral("Advanced Curve Settings"), cv);
    // Makes the handle fields in the details block report to this section's updatedControl, where
    // they are told apart by pointer.
    details_->assignControlObserver(this);
    // Opening or folding the details changes the height of this block too, so the signal is passed
    // on as a request for layout.
    connect(details_, &QVEAnimationAdvancedDetailsSection::heightChanged, this, &QVEControlStackSection::needsLayout);
    positionLabel_ = inspector_views::caption(QStringLiteral("Screen Position"), medium, cv);
    positionX_ = inspector_views::numberField(QVEResizingContainer::smallFieldSize(), cv);
    positionY_ = inspector_views::numberField(QVEResizingContainer::smallFieldSize(), cv);
    for (QVENumberTextField* field : {positionX_, positionY_}) {
        field->setUnit(QStringLiteral("px"));
        field->setMaximumFractionDigits(0);
    }
    positionXSubtitle_ = inspector_views::caption(QStringLiteral("X"), QVEStyle::smallFont(), cv);
    positionYSubtitle_ = inspector_views::caption(QStringLiteral("Y"), QVEStyle::smallFont(), cv);
    scaleLabel_ = inspector_views::caption(QStringLiteral("Size"), medium, cv);
    scale_ = new QVELinkedFieldControl(QVEResizingContainer::smallFieldSize(), QVEResizingContainer::largeMargin,
                                       QStringLiteral("Width"), QStringLiteral("Height"), 1, cv);
    opacityLabel_ = inspector_views::caption(QStringLiteral("Opacity"), medium, cv);
    opacity_ =
        new QVESliderWithFieldControl(QVEResizingContainer::largeFieldSize(), QVEResizingContainer::smallFieldSize(),
                                      QVEResizingContainer::mediumMargin, cv);
    // Alpha is stored as a fraction from 0 to 1; the number style changes how the field shows it,
    // not the range handed to the model.
    opacity_->setMinValue(0);
    opacity_->setMaxValue(1);
    opacity_->setLimitFieldValue(true);
    opacity_->setFieldNumberStyle(kPercentStyle);
    dial_ = new QVEValueDial(cv);
    dial_->setShowFields(true);
    dial_->setShowRange(false);
    // A spin of several turns is the author's number, not its angle on the circle.
    dial_->setKeepsTurns(true);
    auto* remove = new QVERoundedRectButton(QRectF(QPointF(), kDeleteSize), cv);
    remove->setBackgroundColor(QVEStyle::mainButtonColor());
    remove->setCornerRadius(4);
    remove->setFont(QVEStyle::mediumBoldFont());
    remove->setTextColor(QColor(0xAC, 0xB0, 0xB6));
    remove->setTitle(QStringLiteral("Delete Keyframe"));
    deleteButton_ = remove;
    // Each control listed here needs a matching branch in updatedControl, since a control without
    // one would have its changes dropped.
    const QList<QVEObservableControl*> observed{timeField_, curveEditor_, positionX_, positionY_,
                                                scale_,     opacity_,     dial_,      deleteButton_};
    for (QVEObservableControl* control : observed) control->setControlDelegate(static_cast<QVEControlObserver*>(this));
    // Measuring runs the real layout, so asking for a height also moves the controls to their
    // places for that width.
    setResizeOverride([this](double width, double) { return QSizeF(width, layoutForWidth(width)); });
    hideKindControls();
}

// Works on the order of sortedKeyframes, not on creation order. Of three keyframes, the one at
// index 1 answers index 2, and the one at index 2 answers null. Null also comes back when the
// keyframe or its animation has gone, when the animation does not list it, or when the neighbour
// is of another kind.
std::shared_ptr<QFNAnimationPositionKeyframe> QVEAnimationKeyframeSection::nextKeyframe() const {
    const auto keyframe = keyframe_.lock();
    const auto animation = keyframe ? keyframe->animation() : nullptr;
    if (!animation) return nullptr;
    const qsizetype index = animation->indexOfKeyframe(keyframe);
    const auto& all = animation->sortedKeyframes();
    if (index < 0 || index + 1 >= all.size()) return nullptr;
    return std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(all.at(index + 1));
}

// Mirror of nextKeyframe: index 0 and a keyframe that is not listed both answer null, so the index
// - 1 below cannot go under zero.
std::shared_ptr<QFNAnimationPositionKeyframe> QVEAnimationKeyframeSection::previousKeyframe() const {
    const auto keyframe = keyframe_.lock();
    const auto animation = keyframe ? keyframe->animation() : nullptr;
    if (!animation) return nullptr;
    const qsizetype index = animation->indexOfKeyframe(keyframe);
    if (index <= 0) return nullptr;
    return std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(animation->sortedKeyframes().at(index - 1));
}

bool QVEAnimationKeyframeSection::isLast() const {
    const auto keyframe = keyframe_.lock();
    // A position keyframe counts as last as soon as no position keyframe follows it directly, even
    // if one of another kind does. This relies on kind_, so it answers for the kind set by the
    // latest reload.
    if (kind_ == Kind::Position) return !nextKeyframe();
    const auto animation = keyframe ? keyframe->animation() : nullptr;
    if (!animation) return true;
    return animation->indexOfKeyframe(keyframe) + 1 >= animation->sortedKeyframes().size();
}

void QVEAnimationKeyframeSection::setKeyframe(const QFNAnimationKeyframe::Ref& keyframe) {
    keyframe_ = keyframe;
    reloadFromKeyframe();
}

// Clears the rows of every kind so that a reload can show just one set; without it, a block reused
// for another kind would keep the old rows. The time row, the timing row and the delete button are
// not touched.
void QVEAnimationKeyframeSection::hideKindControls() {
    for (QWidget* view :
         std::initializer_list<QWidget*>{scaleLabel_, scale_, opacityLabel_, opacity_, dial_, positionLabel_,
                                         positionX_, positionY_, positionXSubtitle_, positionYSubtitle_, details_})
        view->hide();
    // The size control's captions stand beside it, not inside it.
    if (scale_->leftSubtitleLabel()) scale_->leftSubtitleLabel()->hide();
    if (scale_->rightSubtitleLabel()) scale_->rightSubtitleLabel()->hide();
}

void QVEAnimationKeyframeSection::reloadFromKeyframe() {
    hideKindControls();
    const auto keyframe = keyframe_.lock();
    // Reset before the early return, so that an emptied block lays out without a kind row instead
    // of keeping the previous kind's.
    kind_ = Kind::None;
    if (!keyframe) {
        emit needsLayout();
        return;
    }
    timeField_->setStandardizedValue(keyframe->keyTime());
    curveEditor_->setStandardizedValue(keyframe->timingControlPoints());
    // The casts both find the kind and give typed access to its values. A keyframe that matches
    // none of them keeps Kind::None and shows only the shared rows.
    if (auto position = std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(keyframe)) {
        kind_ = Kind::Position;
        positionX_->setStandardizedValue(position->positionX());
        positionY_->setStandardizedValue(position->positionY());
        details_->controlPoint1XField()->setStandardizedValue(position->nextControlPointX());
        details_->controlPoint1YField()->setStandardizedValue(position->nextControlPointY());
        // A segment of the motion path is shaped by this keyframe's outgoing handle and the next
        // one's incoming handle, so the second pair of fields reads from the neighbour. Without a
        // neighbour they get an invalid value instead of a misleading 0.
        const auto next = nextKeyframe();
        details_->controlPoint2XField()->setStandardizedValue(next ? QVariant(next->previousControlPointX())
                                                                   : QVariant());
        details_->controlPoint2YField()->setStandardizedValue(next ? QVariant(next->previousControlPointY())
                                                                   : QVariant());
        for (QWidget* view : std::initializer_list<QWidget*>{positionLabel_, positionX_, positionY_, positionXSubtitle_,
                                                             positionYSubtitle_})
            view->show();
        details_->setVisible(bool(next));
    } else if (auto rotation = std::dynamic_pointer_cast<QFNAnimationRotationKeyframe>(keyframe)) {
        kind_ = Kind::Rotation;
        // The dial takes a pair. Only the first entry comes from the keyframe, and updatedControl
        // likewise reads only the first one back.
        dial_->setStandardizedValue(QVariantList{rotation->angle(), 0.0});
        dial_->show();
    } else if (auto scale = std::dynamic_pointer_cast<QFNAnimationScaleKeyframe>(keyframe)) {
        kind_ = Kind::Scale;
        // Width first, then height; updatedControl rebuilds the size in the same order.
        scale_->setStandardizedValue(QVariantList{scale->scale2D().width(), scale->scale2D().height()});
        scaleLabel_->show();
        scale_->show();
        if (scale_->leftSubtitleLabel()) scale_->leftSubtitleLabel()->show();
        if (scale_->rightSubtitleLabel()) scale_->rightSubtitleLabel()->show();
    } else if (auto alpha = std::dynamic_pointer_cast<QFNAnimationAlphaKeyframe>(keyframe)) {
        kind_ = Kind::Alpha;
        opacity_->setStandardizedValue(alpha->alpha());
        opacityLabel_->show();
        opacity_->setVisible(true);
    }
    // The last keyframe has no curve to shape: its timing rows stay out of sight.
    timingLabel_->setVisible(!isLast());
    curveEditor_->setVisible(!isLast());
    emit needsLayout();
}

// Stacks the rows from top to bottom, each placed from the frame of the one above, so the order of
// the steps matters. Hidden timing controls are still given frames, but the height ignores them
// when the keyframe is last.
double QVEAnimationKeyframeSection::layoutForWidth(double width) {
    const bool last = isLast();
    // The kind row, and the top of the time row under it.
    double timeTop = kKindRowTop;
    switch (kind_) {
    case Kind::Alpha:
        appkit::setFrameOrigin(opacityLabel_, {kEdge, kKindRowTop});
        placeBeside(opacity_, frameOf(opacityLabel_).right() + 10, opacityLabel_);
        timeTop = frameOf(opacityLabel_).bottom() + 20;
        break;
    case Kind::Scale:
        appkit::setFrameOrigin(scaleLabel_, {kEdge, kKindRowTop});
        placeBeside(scale_, frameOf(scaleLabel_).right() + 10, scaleLabel_);
        scale_->resizeSubviewsWithOldSize(frameOf(scale_).size());
        timeTop = frameOf(scaleLabel_).bottom() + 28;
        break;
    case Kind::Rotation:
        appkit::setFrameOrigin(dial_, {kEdge, kKindRowTop});
        timeTop = frameOf(dial_).bottom() + 10;
        break;
    case Kind::Position: {
        appkit::setFrameOrigin(positionLabel_, {kEdge, kKindRowTop});
        placeBeside(positionX_, frameOf(positionLabel_).right() + 20, positionLabel_);
        placeBeside(positionY_, frameOf(positionX_).right() + 10, positionX_);
        // Centres each caption under its field, which is why both fields must be in place first.
        // The 28 left under the position label, more than the 20 of the opacity row, gives these
        // captions room: a label from 28 to 46 puts the time row at 74.
        for (auto [subtitle, field] :
             {std::pair{positionXSubtitle_, positionX_}, std::pair{positionYSubtitle_, positionY_}})
            appkit::setFrameOrigin(
                subtitle, {frameOf(field).center().x() - frameOf(subtitle).width() / 2, frameOf(field).bottom() + 2});
        timeTop = frameOf(positionLabel_).bottom() + 28;
        break;
    }
    case Kind::None:
        break;
    }
    appkit::setFrameOrigin(timeLabel_, {kEdge, timeTop});
    placeBeside(timeToolTip_, frameOf(timeLabel_).right(), timeLabel_);
    placeBeside(timeField_, frameOf(timeToolTip_).right() + 5, timeLabel_);
    double above = frameOf(timeLabel_).bottom();
    // Same condition under which a reload shows the details: for a position keyframe, not being
    // last means that nextKeyframe found one.
    if (kind_ == Kind::Position && !last) {
        appkit::setFrame(details_, QRectF(0, frameOf(timeLabel_).bottom() + 10, width, details_->preferredHeight()));
        above = frameOf(details_).bottom();
    }
    const double timingLeft = kind_ == Kind::Position ? 0 : kEdge;
    appkit::setFrameOrigin(timingLabel_, {timingLeft, above + 20});
    appkit::setFrame(curveEditor_, QRectF(timingLeft + 10, frameOf(timingLabel_).bottom() + 10, timeCurveEditorWidth,
                                          timeCurveEditorHeight));
    // With the curve hidden, the button moves up under the taller of the time field and its label.
    // Otherwise it follows the curve: with the timing label ending at 200, the curve spans 210 to
    // 390 and the button starts at 404, or at 434 for a position keyframe.
    const double deleteTop = last ? std::max(frameOf(timeField_).bottom(), frameOf(timeLabel_).bottom()) + 14
                                  : frameOf(curveEditor_).bottom() + (kind_ == Kind::Position ? 44 : 14);
    appkit::setFrame(deleteButton_,
                     QRectF((width - kDeleteSize.width()) / 2, deleteTop, kDeleteSize.width(), kDeleteSize.height()));
    return frameOf(deleteButton_).bottom() + 5;
}

// Sends one property change by the best route the delegate offers. An itemwise observer gets the
// target, key and value and is left to apply them; nothing is written here in that case, so the
// value is not set twice.
void QVEAnimationKeyframeSection::edit(const foundation::ObjectRef& target, const QString& key, const QVariant& value) {
    if (!target) return;
    if (auto* observer = dynamic_cast<QVEItemwiseControlObserver*>(controlDelegate())) {
        observer->updatedItems({{target, key, value}});
        return;
    }
    // No editor to make a step of it: the keyframe takes the value, the observer hears of it.
    target->setValueForKey(value, key);
    // The notification carries the block's own keyframe and key, even when the object changed was
    // the next keyframe.
    if (QVEControlObserver* observer = controlDelegate())
        observer->updatedControl(this, foundation::boxObject(keyframe_.lock()), this->key());
}

// Finds the source by comparing pointers, checks that the value has the form the property needs,
// and passes it to edit. Values of the wrong form are dropped without touching the model.
void QVEAnimationKeyframeSection::updatedControl(QVEObservableControl* control, const QVariant& value, const QString&) {
    const auto keyframe = keyframe_.lock();
    if (control == deleteButton_) {
        // The block does not remove anything itself; it reports its keyframe and leaves the
        // deletion to the observer. This branch comes first because a button press carries no
        // value to check.
        if (QVEControlObserver* observer = controlDelegate(); observer && keyframe)
            observer->updatedControl(this, foundation::boxObject(keyframe), QStringLiteral("keyframeDeleted"));
        return;
    }
    if (!keyframe) return;
    auto position = std::dynamic_pointer_cast<QFNAnimationPositionKeyframe>(keyframe);
    bool ok = false;
    const double number = numberOf(value, &ok);
    if (control == timeField_) {
        if (ok) edit(keyframe, QStringLiteral("keyTime"), number);
    } else if (control == curveEditor_) {
        // Passed on as it came: the control points are not a single number, so ok says nothing
        // about them.
        edit(keyframe, QStringLiteral("timingControlPoints"), value);
    } else if (control == positionX_ || control == positionY_ || control == details_->controlPoint1XField() ||
               control == details_->controlPoint1YField()) {
        static const QHash<int, QString> keys{{0, QStringLiteral("positionX")},
                                              {1, QStringLiteral("positionY")},
                                              {2, QStringLiteral("nextControlPointX")},
                                              {3, QStringLiteral("nextControlPointY")}};
        // The enclosing condition admits just these four controls, so the final 3 can only be the
        // Y field of the first handle.
        const int which = control == positionX_                        ? 0
                          : control == positionY_                      ? 1
                          : control == details_->controlPoint1XField() ? 2
                                                                       : 3;
        if (position && ok) edit(position, keys.value(which), number);
    } else if (control == details_->controlPoint2XField() || control == details_->controlPoint2YField()) {
        // The second handle is the next keyframe's incoming one.
        const auto next = nextKeyframe();
        // The target is the neighbour, looked up at the time of the edit, so a change in keyframe
        // order since the last reload is respected.
        if (next && ok)
            edit(next,
                 control == details_->controlPoint2XField() ? QStringLiteral("previousControlPointX")
                                                            : QStringLiteral("previousControlPointY"),
                 number);
    } else if (control == dial_) {
        const QVariantList pair = value.toList();
        // The kind is checked again on the object itself, so an angle is never written to a
        // keyframe without that property. The angle goes through unreduced: 725 stays 725 and does
        // not become 5.
        if (qobject_cast<QFNAnimationRotationKeyframe*>(keyframe.get()) && !pair.isEmpty() &&
            foundation::isNumber(pair.first()))
            edit(keyframe, QStringLiteral("angle"), pair.first().toDouble());
    } else if (control == scale_) {
        const QVariantList pair = value.toList();
        // Both numbers are required, because width and height are written together as one value; a
        // half-filled pair changes nothing.
        if (qobject_cast<QFNAnimationScaleKeyframe*>(keyframe.get()) && pair.size() >= 2 &&
            foundation::isNumber(pair.first()) && foundation::isNumber(pair.last()))
            edit(keyframe, QStringLiteral("scale2D"), QSizeF(pair.first().toDouble(), pair.last().toDouble()));
    } else if (control == opacity_) {
        if (qobject_cast<QFNAnimationAlphaKeyframe*>(keyframe.get()) && ok)
            edit(keyframe, QStringLiteral("alpha"), number);
    }
}
