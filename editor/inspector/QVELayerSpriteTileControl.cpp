/*
 * Builds the widgets of a sprite-sheet layer, keeps the two playthrough radios exclusive and lays
 * everything out in code. The tile and row fields are handed to the preview, which alone is
 * registered for the "spriteTiles" key, so both counts are edited through it. The radios call
 * updatePlaythroughStates, which settles their states and then enables the pop-up or the manual
 * field to match. resizeInSize places the views in a chain where later views take their position
 * from earlier ones, and ends by fitting the frame around them.
 */
#include <platform/graphics/fonts.h>
#include <platform/appkit/geometry.h>
#include <library/runtime/QFNSpriteChoreography.h>
#include <editor/inspector/InspectorViews.h>
#include <editor/inspector/QVELayerSpriteTileControl.h>
#include <editor/inspector/QVESpriteTilePreview.h>
#include <editor/widgets/aligner/QVEControlAligner.h>
#include <editor/widgets/compound/QVESliderWithFieldControl.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVEPopUpButton.h>
#include <editor/widgets/controls/QVERadioButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLabel>

namespace {

using Rule = QVEControlAlignmentRule;

// Takes the or-ed flags as an integer and casts them back to Rule, so a call can pair a view edge
// with a reference edge on one axis or both. The layout below often sets x and y in separate
// calls, so an axis without flags has to keep its position.
void align(QWidget* view, QWidget* reference, std::int64_t rule, double dx = 0, double dy = 0) {
    QVEControlAligner::alignView(view, reference, Rule(rule), dx, dy);
}

// Two-line captions: the kit's caption field holds one line.
QLabel* twoLineCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(graphics::layoutFont(QVEStyle::mediumFont()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QVEStyle::secondaryTextColor());
    label->setPalette(palette);
    // The layout reads this label's frame but never sizes it, so it must get its size here, after
    // the font is set.
    label->adjustSize();
    return label;
}

// Runs inside the owner's initializer list, so it may only record the owner and the method; the
// handler reads both radios and needs them constructed.
QVERadioButton* radio(QVELayerSpriteTileControl* owner) {
    auto* button = new QVERadioButton(owner);
    button->targetAction().set(owner, &QVELayerSpriteTileControl::updatePlaythroughStates);
    return button;
}

} // namespace

QVELayerSpriteTileControl::QVELayerSpriteTileControl(QWidget* parent)
    : QVEResizingContainer(parent), tilePreview_(new QVESpriteTilePreview(this)),
      tileLabel_(inspector_views::caption(QStringLiteral("Tiles"), QVEStyle::mediumFont(), this)),
      rowLabel_(inspector_views::caption(QStringLiteral("Rows"), QVEStyle::mediumFont(), this)),
      tileField_(inspector_views::numberField(mediumFieldSize(), this)),
      rowField_(inspector_views::numberField(mediumFieldSize(), this)), autoRadio_(radio(this)),
      autoLabel_(twoLineCaption(QStringLiteral("Auto\nPlaythrough"), this)),
      autoChoreography_(new QVEPopUpButton(this)), manualRadio_(radio(this)),
      manualLabel_(twoLineCaption(QStringLiteral("Manual\nPlaythrough"), this)),
      manualField_(inspector_views::numberField(hugeFieldSize(), this)),
      intervalLabel_(inspector_views::caption(QStringLiteral("Frame Speed"), QVEStyle::mediumFont(), this)),
      intervalControl_(new QVESliderWithFieldControl(hugeFieldSize(), smallFieldSize(), mediumMargin, this)) {
    // Both counts are whole numbers from 0 upwards.
    for (QVENumberTextField* count : {tileField_, rowField_}) {
        count->setMinimumValue(0);
        count->setMaximumFractionDigits(0);
    }
    // The preview works with the two count fields directly, which is why neither appears in
    // keyedReceivers.
    tilePreview_->setTileControl(tileField_);
    tilePreview_->setRowControl(rowField_);
    autoChoreography_->addItemsWithTitles(QFNSpriteChoreography::validNames());
    intervalControl_->setMinValue(0);
    intervalControl_->setMaxValue(1);
    QWidget::setTabOrder(tileField_, rowField_);
    QWidget::setTabOrder(rowField_, manualField_);
    QWidget::setTabOrder(manualField_, intervalControl_->field());
    autoRadio_->setState(QVEButton::On);
}

// Uses the sender to decide which radio wins. If Manual is clicked while Auto is on, the first
// line is skipped, the second turns Auto off, and then the pop-up is disabled and the manual field
// enabled. The enabling lines must come last because they read the settled states.
void QVELayerSpriteTileControl::updatePlaythroughStates(QObject* sender) {
    if (sender == autoRadio_ && autoRadio_->state() == QVEButton::On) manualRadio_->setState(QVEButton::Off);
    if (sender == manualRadio_ && manualRadio_->state() == QVEButton::On) autoRadio_->setState(QVEButton::Off);
    autoChoreography_->setEnabled(autoRadio_->state() == QVEButton::On);
    manualField_->setEnabled(manualRadio_->state() == QVEButton::On);
}

QSizeF QVELayerSpriteTileControl::resizeInSize(const QSizeF& size) {
    // Half of at least 370, so the preview keeps its place in a narrow panel: for width 300 the
    // centre is 185 and the preview's right edge 370; for width 500 they are 250 and 435.
    const double centre = appkit::roundHalfAway(0.5 * std::max(preferredContentWidth, size.width()));
    const double vm = verticalControlMargin;
    appkit::setFrameOrigin(tileLabel_, {leftMargin, 0});
    appkit::setFrameOrigin(tilePreview_, {centre + 185 - appkit::frame(tilePreview_).width(), largeMargin});
    align(tileLabel_, tilePreview_, Rule::ViewMinY | Rule::ReferenceMinY, 0, vm);
    // Measured from the caption's left edge, not its right, so the field starts at 14 + 85 = 99
    // however wide the caption is.
    align(tileField_, tileLabel_, Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMidY | Rule::ReferenceMidY,
          labelColumnWidth);
    align(rowField_, tileField_, Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMinY | Rule::ReferenceMaxY, 0,
          largeMargin);
    align(rowLabel_, rowField_, Rule::ViewMidY | Rule::ReferenceMidY);
    align(rowLabel_, tileLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(autoRadio_, tileLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    align(autoRadio_, tilePreview_, Rule::ViewMinY | Rule::ReferenceMaxY, 0, vm);
    align(autoLabel_, autoRadio_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY,
          smallMargin);
    align(autoChoreography_, autoLabel_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY,
          largeMargin);
    align(manualLabel_, autoLabel_, Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMinY | Rule::ReferenceMaxY, 0,
          largeMargin);
    // Placed from right to left: the negative offset puts the radio's right edge 5 before the
    // caption, the same gap as in the Auto row, where the caption follows the radio.
    align(manualRadio_, manualLabel_, Rule::ViewMaxX | Rule::ReferenceMinX | Rule::ViewMidY | Rule::ReferenceMidY,
          -smallMargin);
    align(manualField_, manualLabel_, Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY,
          largeMargin);
    align(intervalControl_, manualField_, Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMinY | Rule::ReferenceMaxY,
          0, largeMargin);
    align(intervalLabel_, tileLabel_, Rule::ViewMinX | Rule::ReferenceMinX);
    // The caption takes its height from the control, so this has to follow the control's own
    // placement.
    align(intervalLabel_, intervalControl_, Rule::ViewMidY | Rule::ReferenceMidY);
    return fitFrameToSubviews(size.width());
}

QVEKeyedReceivers QVELayerSpriteTileControl::keyedReceivers() const {
    return {{QStringLiteral("spriteTiles"), tilePreview_}, {QStringLiteral("frameInterval"), intervalControl_}};
}

QVEControlList QVELayerSpriteTileControl::linkedImageDisplayingControls() const { return {tilePreview_}; }
