/*
 * Shows the repeat, additive, autoreverse, affected-layer and keyframe controls for the selected
 * animations or action groups. selectionUpdated decides between group and animation mode, which
 * sets the keys keyedReceivers hands out and which controls are enabled or visible. It then asks
 * for a layout, and the resize override answers through layoutForWidth, which places the controls
 * and returns the height they need. Visibility therefore has to be settled before needsLayout is
 * emitted, because the layout reads it.
 */
#include <platform/appkit/geometry.h>
#include <library/model/QFNActionGroup.h>
#include <library/model/QFNAnimation.h>
#include <editor/animation/QVEAnimationAffectedLayersControl.h>
#include <editor/animation/QVEAnimationControlSection.h>
#include <editor/animation/QVEAnimationKeyframeStackView.h>
#include <editor/inspector/InspectorViews.h>
#include <editor/inspector/QVEResizingContainer.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVESwitchButton.h>
#include <editor/widgets/popovers/QVEToolTip.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <algorithm>

namespace {

using C = QVEResizingContainer;
constexpr double kControlLeft = 7;

// Frames are measured with y growing downwards, so one frame's bottom plus a gap is the next row's
// top.
QRectF frameOf(QWidget* view) { return appkit::frame(view); }

void placeBeside(QWidget* view, double x, QWidget* centreOn) {
    // Centres the view vertically on another one, so both need their final size and centreOn its
    // final position. A view 20 high beside one centred at y = 100 gets y = 90.
    appkit::setFrameOrigin(view, {x, frameOf(centreOn).center().y() - frameOf(view).height() / 2});
}

QVESwitchButton* switchButton(QWidget* parent) {
    auto* button = new QVESwitchButton(parent);
    // layoutForWidth only moves the switches and measures from their frames, so they need their
    // size from the start.
    button->sizeToFit();
    return button;
}

} // namespace

// forGroup only sets the starting mode; selectionUpdated works it out again from the items it is
// given.
QVEAnimationControlSection::QVEAnimationControlSection(bool forGroup, QWidget* parent)
    : QVEControlStackSection(parent), showAsGroup_(forGroup) {
    setCollapsible(false);
    setTitle(QString());
    QWidget* cv = contentView();
    const QFont& medium = QVEStyle::mediumFont();
    repeatCount_ = inspector_views::numberField(C::mediumFieldSize(), cv);
    // Endless repetition has its own switch, so the count itself starts at one.
    repeatCount_->setMinimumValue(1);
    repeatCountLabel_ = inspector_views::caption(QStringLiteral("Repeat Count"), medium, cv);
    infinite_ = switchButton(cv);
    infiniteLabel_ = inspector_views::caption(QStringLiteral("Infinite"), medium, cv);
    orLabel_ = inspector_views::caption(QStringLiteral("-OR-"), medium, cv);
    additive_ = switchButton(cv);
    additiveLabel_ = inspector_views::caption(QStringLiteral("Begin at Current State"), medium, cv);
    additiveToolTip_ = new QVEToolTip(QStringLiteral("Animation begins at current position."), cv);
    autoreverses_ = switchButton(cv);
    autoreversesLabel_ = inspector_views::caption(QStringLiteral("Autoreverses"), medium, cv);
    autoreverseToolTip_ = new QVEToolTip(QStringLiteral("Animation automatically reverses."), cv);
    affectedLabel_ = inspector_views::caption(QStringLiteral("Affected Layers"), medium, cv);
    affected_ = new QVEAnimationAffectedLayersControl(cv);
    affected_->setKey(QStringLiteral("affectedLayers"));
    affectedToolTip_ = new QVEToolTip(QStringLiteral("These are the layers that the action will be applied to."), cv);
    keyframes_ = new QVEAnimationKeyframeStackView(cv);
    // Passes the keyframe list's request on as the section's own, because the section's returned
    // height includes the list.
    connect(keyframes_, &QVEAnimationKeyframeStackView::needsLayout, this, &QVEControlStackSection::needsLayout);
    // The animation set names all the entries of controls. The group set below is a subset without
    // the type, additive, autoreverse and keyframe keys.
    animationKeys_ = {QStringLiteral("animationType"), QStringLiteral("repeatCount"),  QStringLiteral("repeatForever"),
                      QStringLiteral("additive"),      QStringLiteral("autoreverses"), QStringLiteral("affectedLayers"),
                      QStringLiteral("keyframes")};
    groupKeys_ = {QStringLiteral("repeatCount"), QStringLiteral("repeatForever"), QStringLiteral("affectedLayers")};
    // The offered height is ignored. Measuring and placing happen in the same call, so asking for
    // the size also moves the controls.
    setResizeOverride([this](double width, double) { return QSizeF(width, layoutForWidth(width)); });
}

QMap<QString, QVEObservableControl*> QVEAnimationControlSection::controls() const {
    // The section itself is the control for the animation type. The cast is needed because this
    // method is const while the map holds non-const pointers.
    return {{QStringLiteral("animationType"), const_cast<QVEAnimationControlSection*>(this)},
            {QStringLiteral("repeatCount"), repeatCount_},
            {QStringLiteral("repeatForever"), infinite_},
            {QStringLiteral("additive"), additive_},
            {QStringLiteral("autoreverses"), autoreverses_},
            {QStringLiteral("affectedLayers"), affected_},
            {QStringLiteral("keyframes"), keyframes_}};
}

QVEKeyedReceivers QVEAnimationControlSection::keyedReceivers() const {
    const QSet<QString>& active = showAsGroup_ ? groupKeys_ : animationKeys_;
    const QMap<QString, QVEObservableControl*> all = controls();
    QVEKeyedReceivers receivers;
    // A key without a matching control is skipped, so no null receiver is handed out. In group
    // mode three of the seven controls remain.
    for (const QString& key : active)
        if (const auto it = all.constFind(key); it != all.cend()) receivers.insert(key, *it);
    return receivers;
}

void QVEAnimationControlSection::selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) {
    QVEControlStackSection::selectionUpdated(items, dataSource);
    // Kept so that a change of mode can be told apart from a new selection in the same mode.
    const bool wasGroup = showAsGroup_;
    showAsGroup_ = false;
    // Starts true and is cleared by the first group or animation that does not repeat forever;
    // other items have no say. An empty selection leaves it true.
    bool allRepeatForever = true;
    for (const foundation::ObjectRef& item : items) {
        if (auto* group = qobject_cast<QFNActionGroup*>(item.get())) {
            // One group is enough to put the whole selection in group mode, even when animations
            // are selected with it.
            showAsGroup_ = true;
            // A group's own repeat count is as editable as an animation's.
            if (!group->repeatForever()) allRepeatForever = false;
        } else if (auto* animation = qobject_cast<QFNAnimation*>(item.get())) {
            if (!animation->repeatForever()) allRepeatForever = false;
        }
    }
    // Matches groupKeys_, which has neither the additive nor the autoreverse key.
    for (QWidget* view : std::initializer_list<QWidget*>{additive_, additiveLabel_, autoreverses_, autoreversesLabel_})
        view->setEnabled(!showAsGroup_);
    // Keyframes and affected layers are shown for a single item only, so these controls never have
    // to present several lists at once.
    const bool one = items.size() == 1 && !showAsGroup_;
    keyframes_->setVisible(one);
    for (QWidget* view : std::initializer_list<QWidget*>{affected_, affectedLabel_, affectedToolTip_})
        view->setVisible(one);
    // The count stays editable while at least one selected group or animation has a finite repeat.
    // With one endless and one finite animation the field is enabled.
    repeatCount_->setEnabled(!allRepeatForever);
    if (showAsGroup_ != wasGroup) emit keyedReceiversChanged(); // a group edits fewer keys
    emit needsLayout();
}

void QVEAnimationControlSection::setSelectedKeyframeIndex(qsizetype index) {
    keyframes_->expandKeyframeAtIndexWithIndex(index);
}

double QVEAnimationControlSection::layoutForWidth(double width) {
    const double controlRight = width - C::smallMargin;
    // A section narrower than its two side margins would give a negative width, so it is held at
    // zero.
    const double controlWidth = std::max(0.0, controlRight - kControlLeft);
    // Stands as the first switch row's top when the affected layers are hidden; otherwise the
    // block below moves it under the chips.
    double top = C::mediumMargin;
    if (affected_->isVisible()) {
        appkit::setFrameOrigin(affectedLabel_, {kControlLeft, C::mediumMargin});
        placeBeside(affectedToolTip_, frameOf(affectedLabel_).right(), affectedLabel_);
        const double controlTop = frameOf(affectedLabel_).bottom() + C::smallMargin;
        // The height follows the number of chips, so adding or removing a row of them shifts
        // everything below.
        const double h = affected_->preferredHeight();
        appkit::setFrame(affected_, QRectF(kControlLeft, controlTop, controlWidth, h));
        top = controlTop + h + C::smallMargin;
    }
    const double rowGap = C::verticalControlMargin - 4;
    auto switchRow = [&](QVESwitchButton* button, QVELabelTextField* label, QWidget* tip, double y) {
        // Button, label and tip are placed in this order because each takes its position from the
        // frame of the one before.
        appkit::setFrameOrigin(button, {kControlLeft, y});
        placeBeside(label, frameOf(button).right() + C::smallMargin, button);
        if (tip) placeBeside(tip, frameOf(label).right(), label);
    };
    switchRow(additive_, additiveLabel_, additiveToolTip_, top);
    // Each row hangs from the frame of the row above, so the additive row has to be placed first
    // and the autoreverse row last.
    switchRow(infinite_, infiniteLabel_, nullptr, frameOf(additive_).bottom() + rowGap);
    placeBeside(orLabel_, frameOf(infiniteLabel_).right() + C::hugeMargin, infiniteLabel_);
    // The field was created at the medium size. It is set to the small one before being placed,
    // because placeBeside centres by height.
    appkit::setFrameSize(repeatCount_, C::smallFieldSize());
    placeBeside(repeatCount_, controlRight - C::smallFieldSize().width(), orLabel_);
    // Works leftwards from the field: the label's own width is subtracted so that its right edge
    // ends a small margin before the field.
    placeBeside(repeatCountLabel_, frameOf(repeatCount_).left() - C::smallMargin - frameOf(repeatCountLabel_).width(),
                repeatCount_);
    switchRow(autoreverses_, autoreversesLabel_, autoreverseToolTip_, frameOf(infinite_).bottom() + rowGap);
    double bottom = frameOf(autoreverses_).bottom();
    if (keyframes_->isVisible()) {
        const double listTop = bottom + C::verticalControlMargin;
        // The list lays out its own rows for this width and returns the height they take, which
        // has to be known before its frame can be set.
        const double h = keyframes_->layoutForWidth(controlWidth);
        appkit::setFrame(keyframes_, QRectF(kControlLeft, listTop, controlWidth, h));
        bottom = listTop + h;
    }
    // The height comes from the last control placed, the keyframe list or else the autoreverse
    // switch, plus a closing margin.
    return bottom + C::hugeMargin;
}
