/*
 * Builds the parallax section: a depth viewer with an anchor handle per depth, and three rows
 * linked into a chain. Values come in through the receivers of keyedReceivers(); a row's own value
 * is its active flag, which shows or hides the row's parts, its handle and the row after it.
 * Clicks go the other way: toggleEnabled() flips the flag, then applyToggle() reports it or, for a
 * removed depth, sends shifted values to the layers through the itemwise observer.
 */
#include <platform/foundation/numbers.h>
#include <editor/hub/QVEEditorKeyValue.h>
#include <editor/inspector/ControlLayout.h>
#include <editor/inspector/QVEColorSyncedView.h>
#include <editor/inspector/QVEItemwiseControlObserver.h>
#include <editor/inspector/QVELayerParallaxControl.h>
#include <editor/inspector/QVEParallaxAnchorControl.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/popovers/QVEToolTip.h>
#include <editor/widgets/theme/ButtonImages.h>

#include <array>
#include <cmath>

using detail::align;
using detail::frameOf;
using detail::Rule;

namespace {

constexpr int kDepths = 3;
constexpr double kRowWidth = 220;

// The size is set on a copy, so the picture that named() returned keeps its own. When neither name
// yields a picture, the button comes back without one.
QVEIconButton* iconButton(const QString& image, const QString& fallback, QSizeF size, QWidget* parent) {
    auto* button = new QVEIconButton(parent);
    button->setBordered(false);
    auto picture = button_images::named(image);
    if (!picture) picture = button_images::named(fallback);
    if (picture) {
        auto shown = picture->copy();
        shown->setSize(size);
        button->setImage(shown);
    }
    return button;
}

const std::array<const char*, kDepths> kDepthNames{"point", "line", "plane"};

} // namespace

// The three key functions put a depth's name before a suffix, so depth 1 gives lineDepthActive
// here. They do not check the index, which must be 0 to 2.
QString QVELayerParallaxControl::activeKey(int depth) {
    return QString::fromUtf8(kDepthNames[std::size_t(depth)]) + QStringLiteral("DepthActive");
}
QString QVELayerParallaxControl::anchorKey(int depth) {
    return QString::fromUtf8(kDepthNames[std::size_t(depth)]) + QStringLiteral("DepthAnchor");
}
QString QVELayerParallaxControl::magnitudeKey(int depth) {
    return QString::fromUtf8(kDepthNames[std::size_t(depth)]) + QStringLiteral("DepthMagnitude");
}

QVEEnablingAndCollapsingParallaxView::QVEEnablingAndCollapsingParallaxView(QVEColorsSpace space, const QString& label,
                                                                           const QString& toolTip, QWidget* parent)
    : QVEResizingWrapper(parent) {
    const QFont& medium = QVEStyle::mediumFont();
    colorIndicator_ = new QVEColorSyncedView(space, {16, 16}, this);
    label_ = detail::caption(label.isEmpty() ? rawValue(space) : label, medium, this);
    toolTipButton_ = new QVEToolTip(toolTip, this);
    field_ = detail::numberField(QVEResizingContainer::mediumFieldSize(), QString(), this);
    subtitle_ = detail::caption(QStringLiteral("Magnitude"), QVEStyle::smallFont(), this);
    disableButton_ = iconButton(QStringLiteral("QVETrashIcon"), QString(), {11, 13}, this);
    disableButton_->targetAction().set(this, &QVEEnablingAndCollapsingParallaxView::toggleEnabled);
    enableButton_ = iconButton(QStringLiteral("QVEAddCircleIcon"), QStringLiteral("QVEPlusIcon"), {13, 13}, this);
    enableButton_->targetAction().set(this, &QVEEnablingAndCollapsingParallaxView::toggleEnabled);
    wrapSubviews();
    dependents_ = {field_};
    updateAppearance();
}

// The field is pinned at y 0 and the other parts centre on it or hang from it. Its x comes from
// the trash button, whose right edge sits at kRowWidth, so the field moves before the subtitle
// goes under it.
void QVEEnablingAndCollapsingParallaxView::wrapSubviews() {
    const double vm = QVEResizingContainer::verticalControlMargin;
    appkit::setFrameOrigin(field_, {0, 0});
    appkit::setFrameOrigin(disableButton_, {kRowWidth - frameOf(disableButton_).width(), 0});
    align(disableButton_, field_, Rule::ViewMidY | Rule::ReferenceMidY);
    align(field_, disableButton_, Rule::ViewMaxX | Rule::ReferenceMinX, -vm);
    detail::under(subtitle_, field_, QVEResizingContainer::tinyMargin);
    appkit::setFrameOrigin(colorIndicator_, {0, 0});
    align(colorIndicator_, field_, Rule::ViewMidY | Rule::ReferenceMidY);
    align(label_, colorIndicator_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY,
          QVEResizingContainer::mediumMargin);
    align(toolTipButton_, label_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY);
    // The add button takes the colour indicator's place; updateAppearance() shows one or the
    // other, never both.
    align(enableButton_, colorIndicator_, Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMidY | Rule::ReferenceMidY);
    QVEResizingWrapper::wrapSubviews();
}

QWidget* QVEEnablingAndCollapsingParallaxView::firstKeyView() const { return field_; }

// The old handle leaves the dependents before the pointer is replaced, or it would stay listed.
// Null just detaches; a new handle takes on the row's current visibility.
void QVEEnablingAndCollapsingParallaxView::setPreviewHandle(QVEImageControlHandle* handle) {
    if (previewHandle_) dependents_.remove(previewHandle_.data());
    previewHandle_ = handle;
    if (!handle) return;
    handle->setHidden(!enabled_);
    dependents_.insert(handle);
}

void QVEEnablingAndCollapsingParallaxView::setNextParallaxView(QVEEnablingAndCollapsingParallaxView* next) {
    next_ = next;
    if (next) {
        next->previous_ = this;
        QWidget::setTabOrder(field_, next->field_);
    }
}

void QVEEnablingAndCollapsingParallaxView::setEnabled(bool on) {
    enabled_ = on;
    updateAppearance();
}

void QVEEnablingAndCollapsingParallaxView::updateAppearance() {
    for (QWidget* part : {static_cast<QWidget*>(field_), static_cast<QWidget*>(subtitle_),
                          static_cast<QWidget*>(disableButton_), static_cast<QWidget*>(colorIndicator_)})
        part->setHidden(!enabled_);
    if (previewHandle_) previewHandle_->setHidden(!enabled_);
    enableButton_->setHidden(enabled_);
}

// A row without a predecessor is never hidden here. The call runs on down the chain, so starting
// at the changed row also updates the later ones.
void QVEEnablingAndCollapsingParallaxView::updateCollapsedState() {
    setHidden(previous_ && !previous_->enabled_);
    if (next_) next_->updateCollapsedState();
}

// Mixed values show as off, so the next click is a switch-on. A number counts as on when it is not
// zero, and a value of another type leaves the flag as it was.
void QVEEnablingAndCollapsingParallaxView::setStandardizedValue(const QVariant& value) {
    if (hasMultipleValues())
        setEnabled(false);
    else if (foundation::isNumber(value) || value.typeId() == QMetaType::Bool)
        setEnabled(value.toBool());
    updateCollapsedState();
}

void QVEEnablingAndCollapsingParallaxView::toggleEnabled(QObject*) {
    setEnabled(!enabled_);
    applyToggle();
}

// Counts the rows ahead of this one: plane has line and point before it, which gives 2. The cap
// keeps the result a valid depth index even for a longer chain.
int QVEEnablingAndCollapsingParallaxView::depthIndex() const {
    int index = 0;
    for (auto* row = previous_.data(); row; row = row->previous_.data()) ++index;
    return std::min(index, kDepths - 1);
}

// Runs after the flag has flipped, so enabled_ is already the new state. Switching on reports the
// flag alone; switching off also moves deeper depths up, since depths are used in order.
void QVEEnablingAndCollapsingParallaxView::applyToggle() {
    if (enabled_) {
        updateCollapsedState();
        // The model gives a depth that never had a value its default; the panel re-reads it.
        if (!key().isEmpty()) reportUpdate();
        return;
    }
    auto* observer = dynamic_cast<QVEItemwiseControlObserver*>(controlDelegate());
    if (!observer || key().isEmpty()) {
        // No layers to shift: at least the depth is switched off where it is.
        updateCollapsedState();
        if (!key().isEmpty()) reportUpdate();
        return;
    }
    // Each selected layer shifts its own deeper active depths up one place and keeps the
    // removed depth's values, switched off, in the last of them. Values come from the
    // layers themselves, never from fields that may stand empty for "Multiple Values".
    using Control = QVELayerParallaxControl;
    const int first = depthIndex();
    const QVEItemList items = observer->editedItems();
    QList<QVEItemEdit> edits;
    struct Depth {
        bool active;
        QVariant anchor;
        QVariant magnitude;
    };
    // Entry i belongs to items[i]. The new rows are worked out for the whole selection before any
    // edit is sent, so no read sees a half-shifted layer.
    QList<QList<Depth>> shifted;
    for (const foundation::ObjectRef& item : items) {
        std::array<Depth, kDepths> depth;
        for (int k = 0; k < kDepths; ++k)
            depth[std::size_t(k)] = {QVEEditorKeyValue::valueForKey(item.get(), Control::activeKey(k)).toBool(),
                                     QVEEditorKeyValue::valueForKey(item.get(), Control::anchorKey(k)),
                                     QVEEditorKeyValue::valueForKey(item.get(), Control::magnitudeKey(k))};
        QList<Depth> rows;
        const Depth removed = depth[std::size_t(first)];
        // With point removed, line active and plane off, the loop takes line and stops at plane,
        // then point's values follow as inactive. Point thus receives line's values, line receives
        // point's switched off, and plane stays untouched. When plane itself is removed the loop
        // takes nothing, and just its flag changes.
        int k = first;
        for (; k + 1 < kDepths && depth[std::size_t(k + 1)].active; ++k) rows << depth[std::size_t(k + 1)];
        rows << Depth{false, removed.anchor, removed.magnitude};
        shifted << rows;
    }
    // Layers may differ in how many depths move. With point removed, a layer with three active
    // depths has three rows and a layer with point alone has one; deepest is 3, and the size
    // checks skip the second layer after depth 0.
    int deepest = 0;
    for (const QList<Depth>& rows : shifted) deepest = std::max(deepest, int(rows.size()));
    for (int r = 0; r < deepest; ++r) {
        // This stays at 2 or below, because a layer has at most kDepths - first rows. Edits are
        // grouped by key, with the flag last, so a depth's magnitude and anchor precede it in the
        // list.
        const int k = first + r;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (r < shifted[i].size()) edits.push_back({items[i], Control::magnitudeKey(k), shifted[i][r].magnitude});
        for (qsizetype i = 0; i < items.size(); ++i)
            if (r < shifted[i].size()) edits.push_back({items[i], Control::anchorKey(k), shifted[i][r].anchor});
        for (qsizetype i = 0; i < items.size(); ++i)
            if (r < shifted[i].size()) edits.push_back({items[i], Control::activeKey(k), shifted[i][r].active});
    }
    // Rows are not collapsed or revealed on this path; setStandardizedValue() does that when a row
    // is given its flag again.
    observer->updatedItems(edits);
}

QVELayerParallaxControl::QVELayerParallaxControl(QWidget* parent) : QVEResizingContainer(parent) {
    depthLabel_ = detail::caption(QStringLiteral("Parallax"), QVEStyle::mediumFont(), this);
    parallaxTip_ = new QVEToolTip(QStringLiteral("Parallax is an effect to make 2D environments look 3D. When layers "
                                                 "have different point depths, tilting the device gives it a 3D "
                                                 "effect."),
                                  this);
    depthViewer_ = new QVEParallaxAnchorControl(this);
    pointDepth_ = new QVEEnablingAndCollapsingParallaxView(
        QVEColorsSpace::parallax1Dimension, QString(),
        QStringLiteral("First point. Element used to create an illusion of depth."), this);
    lineDepth_ = new QVEEnablingAndCollapsingParallaxView(
        QVEColorsSpace::parallax2Dimension, QString(),
        QStringLiteral("Second point. Element used to create an illusion of depth."), this);
    planeDepth_ = new QVEEnablingAndCollapsingParallaxView(
        QVEColorsSpace::parallax3Dimension, QString(),
        QStringLiteral("Third point. Element used to create an illusion of depth."), this);
    // The viewer must exist by now, as it supplies the handles. The rows are still off, so
    // attaching hides the handles, and the collapse pass after linking leaves just the point row
    // visible.
    pointDepth_->setPreviewHandle(depthViewer_->parallax1DHandle());
    pointDepth_->setNextParallaxView(lineDepth_);
    lineDepth_->setPreviewHandle(depthViewer_->parallax2DHandle());
    lineDepth_->setNextParallaxView(planeDepth_);
    planeDepth_->setPreviewHandle(depthViewer_->parallax3DHandle());
    pointDepth_->updateCollapsedState();
}

QSizeF QVELayerParallaxControl::resizeInSize(const QSizeF& size) {
    const double w = size.width(), vm = verticalControlMargin;
    for (auto* row : {pointDepth_, lineDepth_, planeDepth_}) row->wrapSubviews();
    // Centres on the wider of control and row: with a row 220 wide, a width of 300 gives 150,
    // while 200 gives 110 instead of 100, so a narrow control does not push the row out to the
    // left.
    const double c = std::round(0.5 * std::max(w, frameOf(pointDepth_).width()));
    appkit::setFrameOrigin(depthViewer_, {c - std::round(0.5 * frameOf(depthViewer_).width()), largeMargin});
    align(pointDepth_, depthViewer_, Rule::ViewMidX | Rule::ReferenceMidX | Rule::ViewMinY | Rule::ReferenceMaxY,
          leftMargin / 2, vm);
    for (auto* row : {lineDepth_, planeDepth_}) {
        // A row after an inactive one is hidden, so it shares its predecessor's top edge instead
        // of taking up space for another row.
        auto* before = row->previousParallaxView();
        if (before->enabled())
            align(row, before, Rule::ViewMidX | Rule::ReferenceMidX | Rule::ViewMinY | Rule::ReferenceMaxY, 0, vm);
        else
            align(row, before, Rule::ViewMidX | Rule::ReferenceMidX | Rule::ViewMinY | Rule::ReferenceMinY);
    }
    align(depthLabel_, depthViewer_, Rule::ViewMidY | Rule::ReferenceMidY);
    align(depthLabel_, pointDepth_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(parallaxTip_, depthLabel_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY);
    return fitFrameToSubviews(w);
}

// The row takes the flag, the viewer's handle the anchor and the row's field the magnitude.
// applyToggle() writes through the same key functions, which keeps both sides in step.
QVEKeyedReceivers QVELayerParallaxControl::keyedReceivers() const {
    const std::array<QVEEnablingAndCollapsingParallaxView*, kDepths> rows{pointDepth_, lineDepth_, planeDepth_};
    const std::array<QVEImageControlHandle*, kDepths> handles{
        depthViewer_->parallax1DHandle(), depthViewer_->parallax2DHandle(), depthViewer_->parallax3DHandle()};
    QVEKeyedReceivers receivers;
    for (int k = 0; k < kDepths; ++k) {
        receivers.insert(activeKey(k), rows[std::size_t(k)]);
        receivers.insert(anchorKey(k), handles[std::size_t(k)]);
        receivers.insert(magnitudeKey(k), rows[std::size_t(k)]->field());
    }
    return receivers;
}

QVEControlList QVELayerParallaxControl::thumbnailDisplayingControls() const { return {depthViewer_}; }
