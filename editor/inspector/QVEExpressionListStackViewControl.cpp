/*
 * Keeps a list of expressions and shows each as a row of widgets, where row i stands for
 * expression i. An incoming dictionary replaces the list and the table of selectable models, then
 * rebuilds the rows. An edit goes the other way: the handler finds the index of the row that holds
 * the sender, changes the list and calls reportUpdate. The methods rely on rows_ and expressions_
 * having the same order, so a change to the list's length needs a rebuild.
 */
#include <platform/foundation/object.h>
#include <editor/hub/QVEEditorKeyValue.h>
#include <editor/inspector/QVEComboBox.h>
#include <editor/inspector/QVEExpressionListStackViewControl.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kMouthKey = QStringLiteral("mouth");
const QString kEyeKey = QStringLiteral("eye");

// An empty list, a null first model and a null name all come out as an empty title.
QString firstModelName(const QFNExpressionDescriptor::ModelList& models) {
    if (models.isEmpty() || !models.first()) return QString();
    const QString name = models.first()->name();
    return name.isNull() ? QString() : name;
}

} // namespace

QVEExpressionListStackViewRow::QVEExpressionListStackViewRow(QWidget* parent)
    : QWidget(parent), name_(new QLineEdit(this)), mouth_(new QVEComboBox(this)), eyes_(new QVEComboBox(this)),
      delete_(new QVEButton(this)) {
    // The four columns have gaps of 8: 8 + 100 + 8 = 116, then 224 and 332. The button ends at 332
    // + 36 = 368, inside the width of 376, and 8 + 24 fills the height of 32.
    setFixedSize(rowSize());
    name_->setGeometry(8, 8, 100, 24);
    mouth_->setGeometry(116, 8, 100, 24);
    eyes_->setGeometry(224, 8, 100, 24);
    // Wholly inside the row, or the row would clip it.
    delete_->setTitle(QStringLiteral("X"));
    delete_->setBordered(false);
    delete_->setTextColor(QVEStyle::secondaryTextColor());
    delete_->setGeometry(332, 8, 36, 24);
    name_->setPlaceholderText(QStringLiteral("Name"));
    QWidget::setTabOrder(name_, mouth_);
    QWidget::setTabOrder(mouth_, eyes_);
    QWidget::setTabOrder(eyes_, delete_);
}

const QString& QVEExpressionListStackViewControl::expressionsKey() { return QVEExpressionTableViewExpressionsKey; }
const QString& QVEExpressionListStackViewControl::possibleModelsKey() {
    return QVEExpressionTableViewPossibleModelsKey;
}

QVEExpressionListStackViewControl::QVEExpressionListStackViewControl(QWidget* parent)
    : View(parent), stack_(new QVBoxLayout(this)) {
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
    stack_->setAlignment(Qt::AlignTop);
    // Until a value arrives there is one placeholder row with no handlers attached. It has no
    // expression behind it, so rowIndexOf gives -1 for it.
    auto* blank = new QVEExpressionListStackViewRow(this);
    stack_->addWidget(blank);
    rows_ << blank;
}

QVariant QVEExpressionListStackViewControl::standardizedValue() const {
    QVariantList list;
    for (const QFNExpressionDescriptorRef& expression : expressions_) list << foundation::boxObject(expression);
    // Holds the expressions alone. The possible models are input, and handing this map back to
    // setStandardizedValue would empty the title table.
    return QVariantMap{{expressionsKey(), list}};
}

void QVEExpressionListStackViewControl::setStandardizedValue(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap) return;
    const QVariantMap map = value.toMap();
    titlesToModels_.clear();
    for (const QVariant& entry : map.value(possibleModelsKey()).toList()) {
        if (!foundation::isBoxedObject(entry)) continue;
        QFNModelRef model = foundation::unboxObjectAs<QFNModel>(entry);
        // Models are looked up by name, so those without one are left out, and of two with the
        // same name the later replaces the earlier.
        if (model && !model->name().isNull()) titlesToModels_.insert(model->name(), model);
    }
    expressions_.clear();
    for (const QVariant& entry : map.value(expressionsKey()).toList()) {
        if (!foundation::isBoxedObject(entry)) continue;
        if (QFNExpressionDescriptorRef expression = foundation::unboxObjectAs<QFNExpressionDescriptor>(entry))
            expressions_ << expression;
    }
    rebuildRows();
}

void QVEExpressionListStackViewControl::rebuildRows() {
    for (QVEExpressionListStackViewRow* row : rows_) {
        stack_->removeWidget(row);
        row->hide();
        // A rebuild can start from a click on a button inside one of these rows, so deletion waits
        // for the event loop. Until then the row is hidden and out of the layout.
        row->deleteLater();
    }
    rows_.clear();
    // QMap returns its keys sorted, so the choices are listed by name and not in the order they
    // came in.
    const QStringList titles = titlesToModels_.keys();
    for (qsizetype i = 0; i < expressions_.size(); ++i) {
        const QFNExpressionDescriptorRef& expression = expressions_[i];
        auto* row = new QVEExpressionListStackViewRow(this);
        row->expressionNameTextField()->setText(expression->name().isNull() ? QString() : expression->name());
        connect(row->expressionNameTextField(), &QLineEdit::editingFinished, this,
                [this, field = row->expressionNameTextField()] { nameUpdated(field); });
        for (auto [box, boxKey, models] : {std::tuple{row->mouthComboBox(), kMouthKey, expression->mouthModels()},
                                           std::tuple{row->eyesComboBox(), kEyeKey, expression->eyeModels()}}) {
            box->setCompleteItemList(titles);
            box->setControlDelegate(static_cast<QVEControlObserver*>(this));
            box->setKey(boxKey);
            box->setStandardizedValue(firstModelName(models));
        }
        row->deleteButton()->targetAction().set(this, &QVEExpressionListStackViewControl::deleteButtonUpdated);
        row->setEnabled(!hasMultipleValues());
        stack_->addWidget(row);
        // The row is registered after its boxes are filled. A change a box might report during
        // setup finds no index and is ignored.
        rows_ << row;
    }
    invalidateIntrinsicContentSize();
    adjustSize();
}

void QVEExpressionListStackViewControl::multipleValuesChanged() {
    for (QVEExpressionListStackViewRow* row : rows_) row->setEnabled(!hasMultipleValues());
}

int QVEExpressionListStackViewControl::rowIndexOf(const QObject* part) const {
    // A part matches when it is the row itself or a direct child of it. The placeholder row shows
    // the second check: i = 0 with no expressions fails 0 < 0 and gives -1.
    for (qsizetype i = 0; i < rows_.size(); ++i)
        if (part && (part == rows_[i] || part->parent() == rows_[i])) return i < expressions_.size() ? int(i) : -1;
    return -1;
}

// The copy is already in the list when it is returned, so what the caller sets on it is part of
// the next reported value. An index out of range gives null.
QFNExpressionDescriptorRef QVEExpressionListStackViewControl::editableExpression(int index) {
    if (index < 0 || index >= expressions_.size()) return nullptr;
    QFNExpressionDescriptorRef copy = expressions_[index]->duplicate();
    expressions_[index] = copy;
    return copy;
}

// A null name is shown as empty text, and QString compares the two as equal, so leaving such a
// field untouched reports nothing.
void QVEExpressionListStackViewControl::nameUpdated(QObject* sender) {
    auto* field = qobject_cast<QLineEdit*>(sender);
    if (!field) return;
    const int index = rowIndexOf(field);
    if (index < 0) return;
    const QString name = field->text();
    // Leaving the field without a change is no edit.
    if (expressions_[index]->name() == name) return;
    editableExpression(index)->setName(name);
    reportUpdate();
}

void QVEExpressionListStackViewControl::updatedControl(QVEObservableControl* control, const QVariant&,
                                                       const QString& key) {
    auto* box = dynamic_cast<QVEComboBox*>(control);
    if (!box || (key != kMouthKey && key != kEyeKey)) return;
    const int index = rowIndexOf(box);
    // A title that is not in the table gives a null model, so text matching no layer leaves the
    // expression as it was.
    const QFNModelRef model = titlesToModels_.value(box->standardizedValue().toString());
    if (index < 0 || !model) return;
    // The copy is made after all the checks, so a rejected choice never replaces the expression.
    // The chosen model then becomes the whole mouth or eye list, even if there were several
    // before.
    QFNExpressionDescriptorRef expression = editableExpression(index);
    if (key == kMouthKey)
        expression->setMouthModels({model});
    else
        expression->setEyeModels({model});
    reportUpdate();
}

void QVEExpressionListStackViewControl::deleteButtonUpdated(QObject* sender) {
    const int index = rowIndexOf(sender);
    if (index < 0) return;
    // This reference keeps the expression alive while it is being removed from the list.
    const QFNExpressionDescriptorRef gone = expressions_[index];
    expressions_.removeAll(gone);
    // Rows index the list: rebuilt at once, no row goes on editing another expression.
    rebuildRows();
    reportUpdate();
}
