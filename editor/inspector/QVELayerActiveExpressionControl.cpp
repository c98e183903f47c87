/*
 * Fills a pop-up from a pair of current name and expression list, and reports the name the user
 * picks. The control registers itself, not the pop-up, as receiver of the key, because the pair is
 * unpacked here; the pop-up in turn reports to updatedControl(), which stores the name and passes
 * the report on. currentExpressionName_ links both directions and is what standardizedValue()
 * reads.
 */
#include <platform/foundation/object.h>
#include <platform/appkit/geometry.h>
#include <library/model/QFNExpressionDescriptor.h>
#include <editor/hub/QVEEditorKeyValue.h>
#include <editor/inspector/QVELayerActiveExpressionControl.h>
#include <editor/widgets/controls/QVEPopUpButton.h>

QVELayerActiveExpressionControl::QVELayerActiveExpressionControl(QWidget* parent)
    : QVEResizingContainer(parent), dropdown_(new QVEPopUpButton(this)) {
    dropdown_->setControlDelegate(static_cast<QVEControlObserver*>(this));
    dropdown_->setKey(QStringLiteral("activeExpression"));
    dropdown_->addItemsWithTitles({currentExpressionName_});
    dropdown_->setEnabled(true);
}

QSizeF QVELayerActiveExpressionControl::resizeInSize(const QSizeF& size) {
    // The left edge sits at half the width, but no further left than 185: a width of 300 counts as
    // 370.
    appkit::setFrame(dropdown_, QRectF(QPointF(appkit::roundHalfAway(std::max(370.0, size.width()) * 0.5), largeMargin),
                                       largeFieldSize()));
    return fitFrameToSubviews(size.width());
}

QVEKeyedReceivers QVELayerActiveExpressionControl::keyedReceivers() const {
    return {{QStringLiteral("activeExpression"), const_cast<QVELayerActiveExpressionControl*>(this)}};
}

// The name alone: the layer stores it as its expression name. Choosing the "none" entry
// clears the name rather than storing the entry's caption.
QVariant QVELayerActiveExpressionControl::standardizedValue() const {
    if (currentExpressionName_ == QVENoExpressionSetName) return QString();
    return currentExpressionName_;
}

void QVELayerActiveExpressionControl::setStandardizedValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList) return;
    const QVariantList pair = value.toList();
    // A value of another shape leaves the menu and the name untouched.
    if (pair.size() != 2 || pair[0].typeId() != QMetaType::QString) return;
    QStringList names;
    for (const QVariant& entry : pair[1].toList()) {
        if (!foundation::isBoxedObject(entry)) continue;
        if (auto expression = foundation::unboxObjectAs<QFNExpressionDescriptor>(entry))
            if (!names.contains(expression->name())) names << expression->name();
    }
    const QString current = pair[0].toString();
    // A current name missing from the list goes first so that it can be selected: expressions A
    // and B with current C give C, A, B.
    if (!names.contains(current)) names.prepend(current);
    // Another selection mostly offers the same names: the menu is rebuilt only when they differ.
    if (names != dropdown_->itemTitles()) {
        dropdown_->clear();
        dropdown_->addItemsWithTitles(names);
    }
    dropdown_->selectItemWithTitle(current);
    currentExpressionName_ = current;
    appkit::setFrameSize(dropdown_, largeFieldSize());
}

void QVELayerActiveExpressionControl::updatedControl(QVEObservableControl*, const QVariant& value, const QString&) {
    if (value.typeId() != QMetaType::QString) return;
    // Stored before the report, because standardizedValue() is derived from it.
    currentExpressionName_ = value.toString();
    reportUpdate();
}
