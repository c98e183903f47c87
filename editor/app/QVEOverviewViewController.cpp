#include <platform/foundation/notifications.h>
#include <editor/app/QVEOverviewViewController.h>
#include <editor/app/QVEPublishWindowController.h>
#include <editor/app/QVEShellLook.h>
#include <editor/app/QVEWindowController.h>
#include <editor/export/QVEAppIcons.h>
#include <editor/onboarding/QVEPublishTutorialWindowController.h>
#include <editor/widgets/buttons/QVERoundedButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLabel>
#include <QVBoxLayout>

namespace {

QVEAppProjectExport::EditorResources& editorResources() {
    static QVEAppProjectExport::EditorResources resources;
    return resources;
}

} // namespace

void QVEOverviewViewController::setEditorResources(const QVEAppProjectExport::EditorResources& resources) {
    editorResources() = resources;
}

QVEOverviewViewController::QVEOverviewViewController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QVEOverviewViewController"));
    shelllook::paintDark(this, QVEStyle::overviewDarkBackgroundColor());
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Story overview: every scene of the story and how they connect. Not "
                                            "built yet."),
                             this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(shelllook::font(QVEStyle::largeFont(), 16));
    layout->addStretch(1);
    layout->addWidget(label);
    scenes_ = new QWidget(this);
    scenes_->setObjectName(QStringLiteral("scenes"));
    auto* list = new QVBoxLayout(scenes_);
    list->setAlignment(Qt::AlignHCenter);
    layout->addWidget(scenes_, 0, Qt::AlignHCenter);

    publishButton_ = new QVERoundedButton(this);
    publishButton_->setObjectName(QStringLiteral("publishButton"));
    // The theme's bright text in a button-sized font: the default grey is lost on the capsule.
    publishButton_->setFont(shelllook::font(QVEStyle::mediumBoldFont(), 15));
    publishButton_->setTextColor(QVEStyle::brightestColorText());
    publishButton_->setTitle(QStringLiteral("Publish"));
    publishButton_->setFixedSize(160, 36);
    connect(publishButton_, &QAbstractButton::clicked, this, &QVEOverviewViewController::publishProject);
    layout->addWidget(publishButton_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void QVEOverviewViewController::viewControllerDidBecomeKey() {
    ++becameKey_;
    reloadScenes();
}

QList<QAbstractButton*> QVEOverviewViewController::sceneButtons() const {
    return scenes_->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
}

void QVEOverviewViewController::reloadScenes() {
    for (QAbstractButton* button : sceneButtons()) delete button;
    const auto project = project_.lock();
    if (!project) return;
    const std::weak_ptr<QVEProjectDocument> weakProject = project;
    for (const QFNSceneModelRef& scene : project->orderedStoryScenes()) {
        auto* button = new QVERoundedButton(scenes_);
        button->setFont(shelllook::font(QVEStyle::mediumFont(), 13));
        button->setTextColor(QVEStyle::brightestColorText());
        button->setTitle(scene->name().isEmpty() ? QStringLiteral("Untitled Scene") : scene->name());
        button->setFixedSize(220, 30);
        // The window and the editor hear the request and show the scene.
        const std::weak_ptr<QFNSceneModel> weakScene = scene;
        connect(button, &QAbstractButton::clicked, this, [weakProject, weakScene] {
            const auto owner = weakProject.lock();
            const auto edited = weakScene.lock();
            if (!owner || !edited) return;
            foundation::NotificationCenter::defaultCenter().post(
                QVEUpdateEditedModelNotification, std::static_pointer_cast<QFNModel>(edited),
                {{QVEUpdateEditedModelNotificationUserInfoProject, foundation::boxObject(owner)}});
        });
        scenes_->layout()->addWidget(button);
    }
}

void QVEOverviewViewController::publishProject() {
    const auto project = project_.lock();
    if (!project) return;
    if (!publishWindowController_) {
        publishWindowController_ = new QVEPublishWindowController(this);
        // After a finished export the author is taken through publishing it.
        publishWindowController_->setExportedHandler(
            [](const QUrl&) { QVEPublishTutorialWindowController::shared().showWindow(); });
    }
    if (!editorResources().templateFolder.isEmpty()) publishWindowController_->setEditorResources(editorResources());
    QImage icon;
    if (project->assetManager())
        for (int type = 0; type < QVEAppIcons::IconTypeCount && icon.isNull(); ++type)
            icon = QVEAppIcons::getAppIconForIconType(*project->assetManager(), type);
    publishWindowController_->fillFromProject(project, icon);
    // Over the middle of its project window, not wherever a new window lands.
    publishWindowController_->adjustSize();
    publishWindowController_->move(window()->geometry().center() - publishWindowController_->rect().center());
    publishWindowController_->showWindow();
}

void QVEOverviewViewController::close() {
    if (auto* window = qobject_cast<QVEWindowController*>(parentWindowController_.data()))
        window->dismissStoryOverview();
}

void QVEOverviewViewController::setParentWindowController(QVEWindowController* controller) {
    parentWindowController_ = controller;
}
