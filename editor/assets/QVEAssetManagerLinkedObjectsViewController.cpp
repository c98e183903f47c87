/*
 * Shows the project's smart objects by name and lets the user make, inspect, edit and delete them.
 * reloadData fills linkedObjects_, and the row methods index into that same sorted list, so a
 * table row and a list position mean the same object. Selecting a row sets the current object,
 * which the Edit button then announces through the notification center before the asset window
 * goes away. Making an object stores it first and reloads the list afterwards.
 */
#include <platform/foundation/notifications.h>
#include <platform/foundation/object.h>
#include <platform/graphics/fonts.h>
#include <editor/assets/QVEAssetManagerLinkedObjectsViewController.h>
#include <editor/assets/QVEAssetManagerWindow.h>
#include <editor/project/QVEModelManager.h>
#include <editor/widgets/buttons/QVERoundedRectButton.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/QVEImageView.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The title doubles as the object name, so changing the visible text also changes the name a
// lookup must use.
QVERoundedRectButton* actionButton(const QString& title, QWidget* parent) {
    auto* b = new QVERoundedRectButton(parent);
    b->setObjectName(title);
    b->setFont(graphics::layoutFont(fontWithConditionalName(QStringLiteral("Gotham-Medium"), 12)));
    b->setBackgroundColor(QVEStyle::assetManagerMainButtonColor());
    b->setTitle(title);
    b->setFixedHeight(26);
    return b;
}

// "%20" reads as a space; a broken escape shows nothing.
QString decodedName(const QString& name) {
    // Each '%' must be followed by two hex digits. "A%20B" passes the check and gives "A B"; in
    // "A%2" the sign is at 1 and 1 + 2 reaches the size of 3, so the result is empty.
    if (name.isEmpty()) return QString();
    for (qsizetype i = name.indexOf(QLatin1Char('%')); i >= 0; i = name.indexOf(QLatin1Char('%'), i + 1)) {
        if (i + 2 >= name.size() || !isxdigit(name.at(i + 1).toLatin1()) || !isxdigit(name.at(i + 2).toLatin1()))
            return QString();
    }
    return QUrl::fromPercentEncoding(name.toUtf8());
}

} // namespace

QVEAssetManagerLinkedObjectsViewController::QVEAssetManagerLinkedObjectsViewController(QWidget* parent)
    : QVEAssetManagerAssetSelectionViewController(parent), thumbnailImageView_(new QVEImageView(this)),
      editButton_(actionButton(QStringLiteral("Edit"), this)),
      newButton_(actionButton(QStringLiteral("New Smart Object"), this)) {
    // Must agree with the type the asset window hands back for this section, as the window reads
    // it from the page.
    setAssetType(1);
    // Smart objects are made here, not uploaded.
    uploadButton()->setVisible(false);
    footerLayout()->addWidget(newButton_, 1);
    newButton_->targetAction().set(this, &QVEAssetManagerLinkedObjectsViewController::newLinkedObject);
    editButton_->targetAction().set(this, &QVEAssetManagerLinkedObjectsViewController::editLinkedObject);
    thumbnailImageView_->setObjectName(QStringLiteral("thumbnailImageView"));
    thumbnailImageView_->setBackgroundColor(QVEStyle::primaryTextBoxColor());
    thumbnailImageView_->setMinimumSize(260, 180);
    detailLayout()->addWidget(thumbnailImageView_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    editButton_->setFixedWidth(120);
    row->addWidget(editButton_);
    detailLayout()->addLayout(row);
}

// Object and asset ID change together here; a null model clears both, the ID becoming a null
// string.
void QVEAssetManagerLinkedObjectsViewController::setCurrentLinkedObject(const QFNSceneLayerModelRef& model) {
    currentLinkedObject_ = model;
    setCurrentAssetID(model ? model->documentID() : QString());
}

void QVEAssetManagerLinkedObjectsViewController::reloadData() {
    const auto manager = assetManager();
    if (!manager) return;
    // The request can outlive the page, so the callback tests this guarded pointer before touching
    // any member.
    QPointer<QVEAssetManagerLinkedObjectsViewController> self(this);
    manager->requestLinkedObjectsWithUpdateCompletion([self](const QList<QFNSceneLayerModelRef>& models, bool updated) {
        if (!self || !updated) return;
        self->linkedObjects_ = models;
        // The sort ignores case and is stable: "Tree" and "tree" compare equal and keep the order
        // in which they were delivered, so rows do not swap between reloads of the same list.
        std::stable_sort(self->linkedObjects_.begin(), self->linkedObjects_.end(),
                         [](const QFNSceneLayerModelRef& a, const QFNSceneLayerModelRef& b) {
                             return a->name().compare(b->name(), Qt::CaseInsensitive) < 0;
                         });
        self->reloadTable();
    });
}

// Rows outside the list give null. The metadata is built anew on each call from the model's ID and
// name, so it shows a name as it was at that moment.
QFNElementMetaDataRef QVEAssetManagerLinkedObjectsViewController::assetMetaDataForRow(int row) const {
    if (row < 0 || row >= linkedObjects_.size()) return nullptr;
    const auto& model = linkedObjects_.at(row);
    return QFNElementMetaData::metaDataWithID(model->documentID(), model->name());
}

// A linear search; an ID that is not in the list gives no row, which the asset window reads as
// "not on this page".
std::optional<int> QVEAssetManagerLinkedObjectsViewController::rowForAssetID(const QString& identifier) const {
    for (int row = 0; row < linkedObjects_.size(); ++row)
        if (linkedObjects_.at(row)->documentID() == identifier) return row;
    return std::nullopt;
}

void QVEAssetManagerLinkedObjectsViewController::tableViewSelectionDidChange() {
    const int row = selectedRow();
    if (row < 0) return;
    // The table can still show more rows than the list now holds. Such a row has no model to show,
    // so the list is fetched again and the current object stays as it was.
    if (row >= linkedObjects_.size()) {
        reloadData();
        return;
    }
    // Holding its own reference keeps the model alive through the calls below, even if the list is
    // replaced meanwhile.
    const auto model = linkedObjects_.at(row);
    setCurrentLinkedObject(model);
    assetTitleField()->setText(decodedName(model->name()));
    const auto manager = assetManager();
    const QImage thumbnail = manager ? manager->thumbnailForModelID(model->documentID()) : QImage();
    // Without a thumbnail the well is emptied, or it would go on showing the previously selected
    // object.
    thumbnailImageView_->setImage(thumbnail.isNull() ? nullptr : std::make_shared<appkit::Image>(thumbnail));
}

QString QVEAssetManagerLinkedObjectsViewController::uniqueName(const QStringList& taken) {
    QString candidate = NewObjectName;
    // With "New Smart Object" and "New Smart Object-1" taken, n = 1 gives a taken name and n = 2
    // gives "New Smart Object-2", which is returned. The comparison is case-sensitive.
    for (int n = 1; taken.contains(candidate); ++n) candidate = NewObjectName + QStringLiteral("-%1").arg(n);
    return candidate;
}

void QVEAssetManagerLinkedObjectsViewController::newLinkedObject(QObject*) {
    const auto manager = assetManager();
    if (!manager) return;
    QStringList taken;
    // Names come from the manager's own models, since linkedObjects_ is as old as the last reload
    // and could miss one.
    for (const QFNModelRef& model : manager->linkedObjectsManager()->allModels()) taken << model->name();
    auto model = std::make_shared<QFNSceneLayerModel>();
    // Names tell the objects apart in every list, so each new one gets its own.
    model->setName(uniqueName(taken));
    // The model is added before its change is announced, so the manager already holds it by then.
    // The reload at the end brings in the new row.
    manager->addLinkedObject(model);
    manager->didChangeModel(model);
    noteProjectChanged();
    logUsage(QStringLiteral("Smart Object"), {{QStringLiteral("Activity"), QStringLiteral("Add")}});
    reloadData();
}

void QVEAssetManagerLinkedObjectsViewController::editLinkedObject(QObject*) {
    const auto document = project();
    if (!document || !currentLinkedObject_) return;
    const auto manager = document->assetManager();
    // The model is looked up again by ID, so the editor gets the one the manager holds now, not
    // the reference this page kept since the selection.
    const QFNModelRef found = manager ? manager->linkedObjectForID(currentLinkedObject_->documentID()) : nullptr;
    foundation::NotificationCenter::defaultCenter().post(
        QVEUpdateEditedModelNotification, found,
        {{QVEUpdateEditedModelNotificationUserInfoProject, foundation::boxObject(document)}});
    // The notification goes out first, then the window makes way for the editor. Code 0 is the one
    // Cancel gives, so a sheet's caller does not take this for a chosen asset.
    if (auto* window = parentController()) {
        if (window->isSheet())
            window->endSheet(0);
        else
            window->hide();
    }
}

void QVEAssetManagerLinkedObjectsViewController::deleteAssetForAssetMetaData(const QFNElementMetaDataRef& info) {
    const auto manager = assetManager();
    if (!manager || !info) return;
    // The store drops it now; its folder goes when the project is saved.
    manager->removeLinkedObjectForID(info->documentID());
    // Deleting some other row leaves the current object and its thumbnail alone. For the current
    // one the reference must go too, or Edit would still act on it.
    if (currentLinkedObject_ && currentLinkedObject_->documentID() == info->documentID()) {
        currentLinkedObject_.reset();
        thumbnailImageView_->setImage(nullptr);
    }
}
