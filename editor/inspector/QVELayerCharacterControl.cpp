/*
 * Stacks a switch and an add button, the expression list under them, and the active-expression
 * pop-up at the bottom. resizeInSize() works from the switch's label downwards, since each
 * position is derived from one set before it. keyedReceivers() joins the pop-up's own map with the
 * keys handled here, so one map leads to all the controls that take values.
 */
#include <platform/appkit/geometry.h>
#include <platform/appkit/image.h>
#include <editor/inspector/InspectorViews.h>
#include <editor/inspector/QVEExpressionListStackViewControl.h>
#include <editor/inspector/QVELayerActiveExpressionControl.h>
#include <editor/inspector/QVELayerCharacterControl.h>
#include <editor/widgets/aligner/QVEControlAligner.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVESwitchButton.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

namespace {

using Rule = QVEControlAlignmentRule;

// Combined rules are plain integers, so they are cast back to the enum here.
void align(QWidget* view, QWidget* reference, std::int64_t rule, double dx = 0, double dy = 0) {
    QVEControlAligner::alignView(view, reference, Rule(rule), dx, dy);
}

// The layer reads "addExpression" as NO and the editor applies only a changed value, so
// a press reports YES: every press adds one expression.
class AddExpressionButton : public QVEIconButton {
public:
    using QVEIconButton::QVEIconButton;
    QVariant standardizedValue() const override { return true; }
    void setStandardizedValue(const QVariant&) override {}
};

} // namespace

QVELayerCharacterControl::QVELayerCharacterControl(QWidget* parent)
    : QVEResizingContainer(parent),
      addExpressionLabel_(inspector_views::caption(QStringLiteral("Add Expression"), QVEStyle::mediumFont(), this)),
      addExpressionButton_(new AddExpressionButton(this)),
      activeCharacterButtonLabel_(inspector_views::caption(QStringLiteral("Active"), QVEStyle::mediumFont(), this)),
      activeCharacterButton_(new QVESwitchButton(this)), expressionList_(new QVEExpressionListStackViewControl(this)),
      activeExpression_(new QVELayerActiveExpressionControl(this)) {
    addExpressionButton_->setBordered(true);
    addExpressionButton_->setBezelStyle(1);
    if (auto image = button_images::named(QStringLiteral("QVEAddTemplate"))) addExpressionButton_->setImage(image);
    // The label beside the button and the list below it are placed from its frame, so an empty
    // frame gets a default size first.
    if (appkit::frame(addExpressionButton_).isEmpty()) appkit::setFrameSize(addExpressionButton_, {20, 20});
}

QSizeF QVELayerCharacterControl::resizeInSize(const QSizeF& size) {
    appkit::setFrameOrigin(activeCharacterButtonLabel_, {185, 0});
    align(activeCharacterButton_, activeCharacterButtonLabel_,
          Rule::ViewMidX | Rule::ReferenceMidX | Rule::ViewMidY | Rule::ReferenceMidY, 0, largeMargin);
    // The -185 cancels the x of the label's origin. With a label 40 wide and a switch 30 wide, the
    // switch starts at 190 and the button at 5.
    align(addExpressionButton_, activeCharacterButton_,
          Rule::ViewMinX | Rule::ReferenceMinX | Rule::ViewMidY | Rule::ReferenceMidY, -185, verticalControlMargin);
    align(addExpressionLabel_, addExpressionButton_,
          Rule::ViewMinX | Rule::ReferenceMaxX | Rule::ViewMidY | Rule::ReferenceMidY, largeMargin);
    // The list's size depends on its contents, so it is refreshed before anything is placed under
    // it.
    expressionList_->adjustSize();
    appkit::setFrameOrigin(expressionList_, {0, appkit::frame(expressionList_).y()});
    align(expressionList_, addExpressionButton_, Rule::ViewMinY | Rule::ReferenceMaxY, 0, smallMargin);
    // The active expression's own layout starts at the centre line; its row goes below the list.
    activeExpression_->resizeInSize(size);
    // The list must be in its final place by now, because its lower edge is where this row starts.
    appkit::setFrameOrigin(activeExpression_, {0, appkit::frame(expressionList_).bottom()});
    return fitFrameToSubviews(size.width());
}

QVEKeyedReceivers QVELayerCharacterControl::keyedReceivers() const {
    QVEKeyedReceivers receivers = activeExpression_->keyedReceivers();
    // The map already holds "activeExpression", which leads to the pop-up's control itself.
    receivers.insert(QStringLiteral("expressions"), expressionList_);
    receivers.insert(QStringLiteral("addExpression"), addExpressionButton_);
    receivers.insert(QStringLiteral("characterActive"), activeCharacterButton_);
    return receivers;
}
