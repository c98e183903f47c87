#include <platform/appkit/geometry.h>
#include <library/model/QFNElementMetaData.h>
#include <library/model/QFNProtocols.h>
#include <editor/interaction/views/QVEEventEffectsTableView.h>
#include <editor/widgets/controls/QVEPopUpButton.h>

namespace {

// The kinds a row offers.
const QList<QVEActionType>& offeredKinds() {
    static const QList<QVEActionType> kinds{QVEActionType::action, QVEActionType::soundEffect,
                                            QVEActionType::videoPlayback, QVEActionType::sceneChange};
    return kinds;
}

// What a row's target box lists for a kind, as the data source's metadata type.
std::optional<quint64> metadataTypeFor(QVEActionType kind) {
    switch (kind) {
    case QVEActionType::action:
        return 2;
    case QVEActionType::soundEffect:
        return 5;
    case QVEActionType::videoPlayback:
        return 1;
    default:
        return std::nullopt;
    }
}

QString idOf(const QVariant& value) {
    if (auto meta = foundation::unboxObjectAs<QFNElementMetaData>(value)) return meta->documentID();
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

QVEEventEffectsTableView::QVEEventEffectsTableView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("effectList"));
}

QVariant QVEEventEffectsTableView::standardizedValue() const {
    QVariantList list;
    for (const QVEEventActionDescriptionRef& description : descriptions_) list << foundation::boxObject(description);
    return list;
}

QVEObservableControl::SupplementalSetup QVEEventEffectsTableView::supplementalSetup() const {
    return [](QVEObservableControl* control, QVEEditorChildViewDataSource* source) {
        if (auto* table = dynamic_cast<QVEEventEffectsTableView*>(control)) table->setModelDataSource(source);
    };
}

double QVEEventEffectsTableView::fittingHeight() const {
    return descriptions_.isEmpty()
               ? 0
               : descriptions_.size() * RowHeight + (descriptions_.size() - 1) * (RowSpacing - RowHeight);
}

void QVEEventEffectsTableView::setStandardizedValue(const QVariant& value) {
    qDeleteAll(kinds_);
    qDeleteAll(targets_);
    kinds_.clear();
    targets_.clear();
    descriptions_.clear();
    for (const QVariant& entry : value.toList())
        if (auto description = foundation::unboxObjectAs<QVEEventActionDescription>(entry))
            descriptions_ << description;
    for (int row = 0; row < descriptions_.size(); ++row) {
        auto* kind = new QVEPopUpButton(this);
        QVariantList names;
        for (QVEActionType offered : offeredKinds()) names << QVEActionTypeName(offered);
        kind->setSelectableValues(names);
        kind->setStandardizedValue(QVEActionTypeName(descriptions_[row]->type()));
        kind->setControlDelegate(static_cast<QVEControlObserver*>(this));
        kind->setGeometry(QRectF(0, row * RowSpacing, BoxWidth, RowHeight).toRect());
        kind->show();
        auto* target = new QVEPopUpButton(this);
        target->setControlDelegate(static_cast<QVEControlObserver*>(this));
        target->setGeometry(QRectF(BoxWidth + 10, row * RowSpacing, BoxWidth, RowHeight).toRect());
        kinds_ << kind;
        targets_ << target;
        fillTargets(row);
    }
    setFixedHeight(int(fittingHeight()));
    updateGeometry();
}

void QVEEventEffectsTableView::fillTargets(int row) {
    QVEPopUpButton* target = targets_[row];
    const QVEEventActionDescriptionRef& description = descriptions_[row];
    const QVEActionType kind = description->type();
    target->setVisible(kind != QVEActionType::unspecified);
    const QString current = kind == QVEActionType::videoPlayback ? description->targetID().value_or(QString())
                                                                 : description->targetID().value_or(QString());
    if (kind == QVEActionType::sceneChange) {
        QVariantList names;
        for (const QString& name : QVEEventActionDescription::sceneDestinations()) names << name;
        target->setSelectableValues(names);
        target->setStandardizedValue(description->targetID().value_or(QStringLiteral("Next Scene")));
        return;
    }
    if (kind == QVEActionType::binChange) {
        // The scene's conversations, by name.
        QVariantList names;
        if (dataSource_)
            for (const foundation::ObjectRef& bin :
                 dataSource_->discourseBins().value_or(QList<foundation::ObjectRef>()))
                if (auto* named = dynamic_cast<QFNNamed*>(bin.get()); named && !named->name().isEmpty())
                    names << named->name();
        target->setSelectableValues(names);
        if (description->targetID()) target->setStandardizedValue(*description->targetID());
        return;
    }
    const std::optional<quint64> type = metadataTypeFor(kind);
    if (!type || !dataSource_) return;
    const QString wanted = kind == QVEActionType::action ? description->actionID().value_or(QString()) : current;
    QPointer<QVEPopUpButton> box(target);
    dataSource_->requestItemMetadataOfType(*type, QString(), {},
                                           [box, wanted](const QList<QFNElementMetaDataRef>& list) {
                                               if (!box || list.isEmpty()) return;
                                               QVariantList values;
                                               QVariant shown;
                                               for (const QFNElementMetaDataRef& meta : list) {
                                                   values << foundation::boxObject(meta);
                                                   if (meta->documentID() == wanted) shown = values.last();
                                               }
                                               box->setSelectableValues(values);
                                               if (shown.isValid()) box->setStandardizedValue(shown);
                                           });
}

void QVEEventEffectsTableView::updatedControl(QVEObservableControl* control, const QVariant& value, const QString&) {
    for (int row = 0; row < descriptions_.size(); ++row) {
        const QVEEventActionDescriptionRef& description = descriptions_[row];
        if (control == kinds_[row]) {
            const QVEActionType kind = QVEActionTypeForName(value.toString());
            if (kind != description->type()) {
                description->setActionID(std::nullopt);
                description->setTargetID(std::nullopt);
                description->setOption(std::nullopt);
            }
            description->setType(kind);
        } else if (control == targets_[row]) {
            const QString id = idOf(value);
            const std::optional<QString> chosen = id.isNull() ? std::nullopt : std::optional<QString>(id);
            if (description->type() == QVEActionType::action)
                description->setActionID(chosen);
            else
                description->setTargetID(chosen);
        } else {
            continue;
        }
        reportUpdate();
        return;
    }
}
