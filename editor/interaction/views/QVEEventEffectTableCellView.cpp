/*
 * Edits one effect description through a few controls whose meaning depends on the effect's kind.
 * The description is the single source of truth: setup copies it into the controls, updatedControl
 * writes choices back, and layout, lists and height are all chosen by its type. A new kind
 * therefore has to be stored before the layout and the lists are renewed. List requests answer
 * through callbacks that hold the boxes weakly.
 */
#include <library/model/QFNExpressionDescriptor.h>
#include <library/model/QFNProtocols.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNTypes.h>
#include <editor/inspector/QVEMetaDataComboBox.h>
#include <editor/interaction/views/QVEEventEffectTableCellView.h>
#include <editor/widgets/buttons/QVEUploadButton.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVEPopUpButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPointer>

#include <algorithm>

namespace {

constexpr int kGap = 10;

// The kinds the pop-up offers; expression and conversation changes are not among them.
const QList<QVEActionType>& offeredKinds() {
    static const QList<QVEActionType> kinds{QVEActionType::action, QVEActionType::soundEffect,
                                            QVEActionType::videoPlayback, QVEActionType::sceneChange};
    return kinds;
}

QString orEmpty(const std::optional<QString>& value) { return value.value_or(QString()); }

// Anything that is not a string, such as an invalid variant, unsets the field; an empty string is
// still stored as a value.
std::optional<QString> stringOrNone(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

// A null item or one of another class fails the cast and gives false, so this serves both as a
// list filter and as the check before the static_cast in fillExpressions.
bool isCharacter(const foundation::ObjectRef& item) {
    auto* layer = dynamic_cast<QFNSceneLayerModel*>(item.get());
    return layer && layer->characterActive();
}

int heightOf(const QWidget* w) { return std::max(w->sizeHint().height(), w->minimumSizeHint().height()); }

} // namespace

// A null description is replaced by a fresh one, and setStandardizedValue ignores values that do
// not unbox. So description_ is never null and the other methods use it unchecked.
QVEEventEffectTableCellView::QVEEventEffectTableCellView(const QVEEventActionDescriptionRef& description,
                                                         QWidget* parent)
    : QWidget(parent), description_(description ? description : std::make_shared<QVEEventActionDescription>()),
      effectSelection_(new QVEPopUpButton(this)), effectQualifier_(new QVEMetaDataComboBox(this)),
      targetDescriptor_(new QVELabelTextField(this)), effectTarget_(new QVEMetaDataComboBox(this)),
      subtitle_(new QVELabelTextField(this)), uploadButton_(new QVEUploadButton(this)) {
    // Fonts are set before setup(), because its layout step measures the captions.
    for (QVELabelTextField* caption : {targetDescriptor_, subtitle_}) {
        caption->setThemeFont(QVEStyle::mediumFont());
        caption->setTextColor(QVEStyle::secondaryTextColor());
    }
    setup();
}

void QVEEventEffectTableCellView::setup() {
    QVariantList names;
    for (QVEActionType kind : offeredKinds()) names << QVEActionTypeName(kind);
    effectSelection_->setSelectableValues(names);
    // The inner controls report to this cell, which translates their values; the cell's own
    // control delegate hears only the cell.
    for (QVEObservableControl* control :
         std::initializer_list<QVEObservableControl*>{effectSelection_, effectQualifier_, effectTarget_})
        control->setControlDelegate(static_cast<QVEControlObserver*>(this));
    subtitle_->setText(QStringLiteral("-OR-"));
    uploadButton_->targetAction().set(this, &QVEEventEffectTableCellView::uploadButtonPressed);

    const QVEActionType kind = description_->type();
    effectSelection_->setStandardizedValue(kind == QVEActionType::unspecified ? QString("") : QVEActionTypeName(kind));
    // An expression change uses the boxes the other way round: the qualifier holds the character,
    // kept as target ID, and the target box holds the expression, kept as option. Elsewhere the
    // target box holds the target ID. updatedControl writes by the same mapping, so the two must
    // change together.
    effectTarget_->setObjectValue(kind == QVEActionType::expression ? orEmpty(description_->option())
                                                                    : orEmpty(description_->targetID()));
    // The action kind keeps its qualifier as action ID; video playback, like the remaining kinds,
    // reads it from the option.
    effectQualifier_->setObjectValue(kind == QVEActionType::action       ? orEmpty(description_->actionID())
                                     : kind == QVEActionType::expression ? orEmpty(description_->targetID())
                                                                         : orEmpty(description_->option()));
    updateLayoutForType();
}

// The pointer is not owned. With null the lists are emptied, and only the fixed ones, scene
// destinations and video commands, are filled again.
void QVEEventEffectTableCellView::setDataSource(QVEEditorChildViewDataSource* source) {
    dataSource_ = source;
    reloadItemLists();
}

void QVEEventEffectTableCellView::updateLayoutForType() {
    // Everything but the pop-up is hidden first, so nothing of the former kind stays on screen or
    // counts in contentBottom.
    for (QWidget* w :
         std::initializer_list<QWidget*>{effectTarget_, targetDescriptor_, subtitle_, uploadButton_, effectQualifier_})
        w->hide();
    const QVEActionType kind = description_->type();
    const int box = int(preferredBoxWidth);
    // The pop-up sits one point in from the row's top left.
    const QRect popUp(1, 1, box, heightOf(effectSelection_));
    effectSelection_->setGeometry(popUp);
    // QRect's right() and bottom() name the last pixel inside, hence the + 1 here and below. A
    // pop-up at 1 with width 132 has right() 132, so the neighbour starts at 143.
    const int beside = popUp.right() + 1 + kGap;
    const int boxHeight = heightOf(effectTarget_);
    switch (kind) {
    case QVEActionType::action:
    case QVEActionType::expression:
    case QVEActionType::videoPlayback: {
        // The qualifier beside the pop-up, the target on a second line after the caption,
        // whose trailing edge is the pop-up's centre.
        const QRect qualifier(beside, popUp.center().y() + 1 - heightOf(effectQualifier_) / 2, box,
                              heightOf(effectQualifier_));
        // Centred on the pop-up's height: when both are 22 high the centre is 11, and 11 + 1 - 11
        // puts the qualifier at 1, level with the pop-up.
        effectQualifier_->setGeometry(qualifier);
        effectQualifier_->show();
        // With a box of 132 the caption ends at 1 + 66 = 67 and the target starts at 77. A
        // qualifier at 1 that is 22 high puts the target at 33.
        const int captionRight = popUp.left() + box / 2;
        const QRect target(captionRight + kGap, qualifier.bottom() + 1 + kGap, box, boxHeight);
        effectTarget_->setGeometry(target);
        // The text has to be in place before the caption is measured, as its width decides where
        // it starts.
        if (kind == QVEActionType::expression) targetDescriptor_->setText(QStringLiteral("To"));
        const QSizeF caption = targetDescriptor_->intrinsicContentSize();
        targetDescriptor_->setGeometry(captionRight - int(caption.width()),
                                       target.center().y() + 1 - int(caption.height()) / 2, int(caption.width()),
                                       int(caption.height()));
        // For an action the target box is given its frame but stays hidden; only the animation is
        // chosen in the row.
        if (kind != QVEActionType::action) effectTarget_->show();
        if (kind == QVEActionType::expression) targetDescriptor_->show();
        break;
    }
    case QVEActionType::soundEffect: {
        // The caption and the button are stacked under the box with 5 between them, both centred
        // on the box rather than on the row. A box 22 high at 1 puts the caption at 28.
        const QRect target(beside, popUp.top(), box, boxHeight);
        effectTarget_->setGeometry(target);
        effectTarget_->show();
        const QSizeF caption = subtitle_->intrinsicContentSize();
        const QRect sub(target.center().x() + 1 - int(caption.width()) / 2, target.bottom() + 1 + 5,
                        int(caption.width()), int(caption.height()));
        subtitle_->setGeometry(sub);
        subtitle_->show();
        uploadButton_->setTitle(QStringLiteral("Upload Sound"));
        const QSizeF button = uploadButton_->intrinsicContentSize();
        uploadButton_->setGeometry(target.center().x() + 1 - int(button.width()) / 2, sub.bottom() + 1 + 5,
                                   int(button.width()), int(button.height()));
        uploadButton_->show();
        break;
    }
    // The pop-up does not offer conversation changes, but a description can arrive with that kind,
    // so it is laid out as well.
    case QVEActionType::binChange:
    case QVEActionType::sceneChange:
        effectTarget_->setGeometry(beside, popUp.top(), box, boxHeight);
        effectTarget_->show();
        break;
    case QVEActionType::unspecified:
        break;
    }
    updateGeometry();
}

void QVEEventEffectTableCellView::reloadItemLists() {
    // Both kinds of list are cleared, since one kind fills a box with metadata and another with
    // plain names; otherwise entries of the former kind could remain.
    for (QVEMetaDataComboBox* box : {effectQualifier_, effectTarget_}) {
        box->setMetaDataList(std::nullopt);
        box->setCompleteItemList(std::nullopt);
    }
    const auto fill = [this](QVEMetaDataComboBox* box, quint64 type,
                             const QVEEditorChildViewDataSource::ItemFilter& filter) {
        if (!dataSource_) return;
        // The table may discard this row before the answer arrives. The weak pointer then turns
        // null and the list is dropped.
        QPointer<QVEMetaDataComboBox> guard(box);
        dataSource_->requestItemMetadataOfType(type, QString(), filter,
                                               [guard](const QList<QFNElementMetaDataRef>& list) {
                                                   if (guard) guard->setMetaDataList(list);
                                               });
    };
    switch (description_->type()) {
    case QVEActionType::unspecified:
        break;
    case QVEActionType::action:
        effectQualifier_->setPlaceholderText(QStringLiteral("Animation"));
        fill(effectQualifier_, 2, {});
        effectTarget_->setPlaceholderText(QStringLiteral("Layer"));
        fill(effectTarget_, 1, {});
        break;
    case QVEActionType::expression:
        effectQualifier_->setPlaceholderText(QStringLiteral("Character"));
        fill(effectQualifier_, 1, isCharacter);
        effectTarget_->setPlaceholderText(QStringLiteral("Expression"));
        // Reads the qualifier's current value, so the character must already be in that box; setup
        // puts it there before a data source can be set.
        fillExpressions();
        break;
    case QVEActionType::soundEffect:
        effectTarget_->setPlaceholderText(QStringLiteral("File"));
        fill(effectTarget_, 5, {});
        break;
    case QVEActionType::binChange:
        effectTarget_->setPlaceholderText(QStringLiteral("Conversation"));
        // The rule names its conversation, so the list is of names.
        if (dataSource_) {
            // No bins at all gives an empty list, and bins without a name are left out because
            // there would be nothing to store for them.
            QStringList names;
            for (const foundation::ObjectRef& bin :
                 dataSource_->discourseBins().value_or(QList<foundation::ObjectRef>()))
                if (auto* named = dynamic_cast<QFNNamed*>(bin.get()); named && !named->name().isEmpty())
                    names << named->name();
            effectTarget_->setCompleteItemList(names);
        }
        break;
    case QVEActionType::sceneChange:
        effectTarget_->setPlaceholderText(QStringLiteral("Destination"));
        // This list is fixed and needs no data source, so it is filled even when none is set.
        effectTarget_->setCompleteItemList(QVEEventActionDescription::sceneDestinations());
        break;
    case QVEActionType::videoPlayback:
        effectQualifier_->setPlaceholderText(QStringLiteral("Activity"));
        effectQualifier_->setCompleteItemList(QVEEventActionDescription::videoCommands());
        effectTarget_->setPlaceholderText(QStringLiteral("Video Layer"));
        // Only layers linked to a video qualify; other items, null included, are refused.
        fill(effectTarget_, 1, [](const foundation::ObjectRef& item) {
            auto* layer = dynamic_cast<QFNSceneLayerModel*>(item.get());
            return layer && layer->linkedType() == QFNLinkedTypeVideo;
        });
        break;
    }
}

// The expressions of the character the qualifier names.
void QVEEventEffectTableCellView::fillExpressions() {
    if (!dataSource_) return;
    const QString character = effectQualifier_->standardizedValue().toString();
    QPointer<QVEMetaDataComboBox> guard(effectTarget_);
    dataSource_->requestItemWithID(character, 1, [guard](const foundation::ObjectRef& item) {
        if (!guard) return;
        // The ID may find nothing or a layer that is no character. The box is then emptied, so it
        // cannot offer expressions of another character.
        if (!isCharacter(item)) {
            guard->setMetaDataList(std::nullopt);
            guard->setCompleteItemList(std::nullopt);
            return;
        }
        // Null expressions and those without a name are skipped, as the name is what the rule
        // stores.
        QStringList names;
        for (const auto& expression : static_cast<QFNSceneLayerModel*>(item.get())->characterExpressions())
            if (expression && !expression->name().isEmpty()) names << expression->name();
        guard->setCompleteItemList(names);
    });
}

QVariant QVEEventEffectTableCellView::standardizedValue() const { return foundation::boxObject(description_); }

void QVEEventEffectTableCellView::setStandardizedValue(const QVariant& value) {
    if (auto description = foundation::unboxObjectAs<QVEEventActionDescription>(value)) description_ = description;
}

// Every path ends in reportUpdate, even when the kind has no field for the control that changed.
// kind is read before any write, so it is the kind the value was chosen under.
void QVEEventEffectTableCellView::updatedControl(QVEObservableControl* control, const QVariant& value, const QString&) {
    const QVEActionType kind = description_->type();
    if (control == effectSelection_) {
        const QVEActionType chosen = QVEActionTypeForName(value.toString());
        // The three fields mean different things per kind: a target ID may be a character, a file
        // or a layer. They are cleared on a real change only, so picking the same kind again keeps
        // the choices.
        if (chosen != kind) {
            description_->setActionID(std::nullopt);
            description_->setTargetID(std::nullopt);
            description_->setOption(std::nullopt);
        }
        description_->setType(chosen);
        // Must follow setType, since the table lays the row out from the stored type. It also
        // comes before the report, because the report may lead the table to replace this row and
        // take its delegate away.
        if (delegate_) delegate_->cellWantsUpdatedHeight(this);
    } else if (control == effectQualifier_) {
        // The reverse of the mapping in setup. Kinds without a qualifier store nothing here.
        if (kind == QVEActionType::action)
            description_->setActionID(stringOrNone(value));
        else if (kind == QVEActionType::expression)
            description_->setTargetID(stringOrNone(value));
        else if (kind == QVEActionType::videoPlayback)
            description_->setOption(stringOrNone(value));
    } else if (control == effectTarget_) {
        // For an expression change this box names the expression, so the target ID, which is the
        // character, must stay untouched.
        if (kind == QVEActionType::expression)
            description_->setOption(stringOrNone(value));
        else
            description_->setTargetID(stringOrNone(value));
    }
    reportUpdate();
}

// The report takes the same way as a choice in a box, so the table passes on its whole list.
void QVEEventEffectTableCellView::setTargetID(const QString& identifier) {
    description_->setTargetID(identifier);
    reportUpdate();
}

// The cell does not open the library itself. It raises UploadSoundKey, and the table's
// controlActivated opens the chooser and calls setTargetID with the result.
void QVEEventEffectTableCellView::uploadButtonPressed(QObject*) {
    if (QVEControlObserver* observer = controlDelegate()) observer->controlActivated(this, UploadSoundKey);
}

QSizeF QVEEventEffectTableCellView::fittingSize() const {
    const int popUp = heightOf(effectSelection_);
    switch (description_->type()) {
    case QVEActionType::action:
    case QVEActionType::expression:
    case QVEActionType::videoPlayback:
        // Less than the two lines take: with controls 22 high this gives 34, while the second line
        // ends at 55. The 21 left over fit in the table's row spacing of 30, and the table adds
        // them back for its last row through contentBottom.
        return {0, double(std::max(popUp, heightOf(effectTarget_)) + 10 + 2)};
    case QVEActionType::soundEffect:
        // The upload button is 20 high with 2 + 1 of emboss.
        return {0, double(popUp + int(subtitle_->intrinsicContentSize().height()) + 23 + 2 * 5 + 2)};
    default:
        // Kinds on a single line, and a row with no kind yet, need only the pop-up and 1 above and
        // below it.
        return {0, double(popUp + 2)};
    }
}

// Valid once updateLayoutForType has set frames and visibility. Only direct children count, as
// deeper ones have coordinates relative to their own parents. A box at 33 that is 22 high gives 54
// + 1 = 55.
int QVEEventEffectTableCellView::contentBottom() const {
    int bottom = 0;
    for (const QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden()) bottom = std::max(bottom, w->geometry().bottom() + 1);
    return bottom;
}
