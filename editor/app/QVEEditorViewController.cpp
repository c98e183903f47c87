/*
 * Shows a project's scenes as a list and keeps one of them marked as the edited model. Each row
 * carries its scene's document ID, and that ID links the list, the edited model and the window:
 * activating a row looks the model up and passes it to the window, while a notification about an
 * edited model moves the selection here. Setting a project fills the list at once and again when
 * the scene request reports back. The page holds project and window weakly, so each use checks
 * that they still exist.
 */
#include <platform/foundation/notifications.h>
#include <platform/foundation/userdefaults.h>
#include <editor/app/QVEEditorViewController.h>
#include <editor/app/QVEShellLook.h>
#include <editor/app/QVEWindowController.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

QVEEditorViewController::QVEEditorViewController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QVEEditorViewController"));
    shelllook::paintDark(this, QVEStyle::sidePanelColor());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    title_ = new QLabel(QStringLiteral("Scenes"), this);
    title_->setFont(shelllook::font(QVEStyle::largeBoldFont(), 18));
    layout->addWidget(title_);
    sceneList_ = new QListWidget(this);
    sceneList_->setObjectName(QStringLiteral("sceneList"));
    sceneList_->setFrameShape(QFrame::NoFrame);
    sceneList_->setFont(shelllook::font(QVEStyle::mediumFont(), 14));
    sceneList_->setIconSize(QSize(96, 72));
    sceneList_->setSpacing(4);
    layout->addWidget(sceneList_, 1);
    auto* note = new QLabel(QStringLiteral("The scene editor and its canvas are not built yet: this page lists the "
                                           "project's scenes in story order."),
                            this);
    note->setWordWrap(true);
    note->setFont(shelllook::font(QVEStyle::smallFont(), 11));
    layout->addWidget(note);

    // Activation does nothing without a window or project, or when the asset manager no longer has
    // a model for the row's ID.
    connect(sceneList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        auto window = qobject_cast<QVEWindowController*>(parentWindowController_.data());
        auto document = project();
        if (!window || !document) return;
        if (auto model = document->assetManager()->anyModelForID(item->data(Qt::UserRole).toString()))
            window->showModel(model);
    });
    observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
        QVEUpdateEditedModelNotification, {}, [this](const foundation::Notification& n) {
            // The notification centre is shared by all open projects, so notices about another
            // project's models must be dropped here.
            if (foundation::unboxObject(n.userInfo.value(QVEUpdateEditedModelNotificationUserInfoProject)) !=
                std::static_pointer_cast<foundation::Object>(project()))
                return;
            // A notice without this key counts as a request to show the model; only an explicit
            // false leaves the selection alone.
            if (!n.userInfo.value(QVEUpdateEditedModelShowModelUserInfoKey, true).toBool()) return;
            if (auto* model = n.object.as<QFNModel>()) showModelID(model->documentID());
        });
}

QVEEditorViewController::~QVEEditorViewController() {
    // The observer's lambda captures this page directly, so it must be removed before the page
    // goes away.
    foundation::NotificationCenter::defaultCenter().removeObserver(observer_);
}

QVEWindowController* QVEEditorViewController::parentWindowController() const {
    return qobject_cast<QVEWindowController*>(parentWindowController_.data());
}

void QVEEditorViewController::setProject(const QVEProjectDocumentRef& project) {
    project_ = project;
    if (!project) return;
    // The setting is one for the whole program, so the ID may belong to another project;
    // reloadScenes replaces an ID it cannot find.
    const QString last =
        foundation::UserDefaults::standard().objectForKey(QStringLiteral("lastOpenedModelID")).toString();
    editedModelID_ = last;
    // The completion may run after the page or the project has gone. The weak pointer also keeps
    // the pending request from holding a closed project alive.
    std::weak_ptr<QVEProjectDocument> weak = project;
    QPointer<QVEEditorViewController> self(this);
    project->assetManager()->requestScenesWithUpdateCompletion([self, weak](const QList<QFNSceneModelRef>&, bool) {
        if (self && weak.lock()) self->reloadScenes();
    });
    reloadScenes();
}

QStringList QVEEditorViewController::sceneNames() const {
    QStringList names;
    for (int i = 0; i < sceneList_->count(); ++i) names << sceneList_->item(i)->text();
    return names;
}

void QVEEditorViewController::reloadScenes() {
    auto document = project();
    if (!document) return;
    sceneList_->clear();
    const QList<QFNSceneModelRef> scenes = document->orderedStoryScenes();
    for (const QFNSceneModelRef& scene : scenes) {
        auto* item = new QListWidgetItem(scene->name(), sceneList_);
        // Rows are found by ID, not by text, so two scenes with the same name stay distinct.
        item->setData(Qt::UserRole, scene->documentID());
        const QImage thumbnail = document->assetManager()->thumbnailForModelID(scene->documentID());
        if (!thumbnail.isNull()) item->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
    }
    const bool known = std::any_of(scenes.cbegin(), scenes.cend(),
                                   [this](const QFNSceneModelRef& s) { return s->documentID() == editedModelID_; });
    // With scenes A, B and C, a remembered B stays and row 1 is selected, while an unknown X gives
    // way to A. Without scenes the ID becomes empty and showModelID returns without selecting.
    if (!known) editedModelID_ = scenes.isEmpty() ? QString() : scenes.first()->documentID();
    showModelID(editedModelID_);
}

// An ID that is not in the list is still remembered as the edited model; only the selected row
// stays as it was.
void QVEEditorViewController::showModelID(const QString& identifier) {
    if (identifier.isEmpty()) return;
    editedModelID_ = identifier;
    for (int i = 0; i < sceneList_->count(); ++i)
        if (sceneList_->item(i)->data(Qt::UserRole).toString() == identifier) sceneList_->setCurrentRow(i);
}

void QVEEditorViewController::setParentWindowController(QVEWindowController* controller) {
    parentWindowController_ = controller;
}

QWidget* QVEEditorViewController::outlineViewHeader() const { return title_; }
