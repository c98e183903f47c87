/*
 * Runs the project overview: a side panel with the app's icon, name, version and section buttons,
 * next to a stack of four pages. A section button leads to selectPage, which tells the old page it
 * is leaving, loads the new one, shows it and lets it read the project. Edits of name and version
 * go to the document when a field finishes editing, and are written only if they differ.
 * Publishing reuses one window, filled afresh from the project each time. The project is held
 * weakly, so methods that need it first check that it is still there.
 */
#include <platform/foundation/undomanager.h>
#include <editor/app/QVEOverviewViewController.h>
#include <editor/app/QVEPublishWindowController.h>
#include <editor/app/QVEShellLook.h>
#include <editor/app/QVEWindowController.h>
#include <editor/assets/QVEAssetManagerWindow.h>
#include <editor/export/QVEAppIcons.h>
#include <editor/hub/QVEAssetChooser.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/onboarding/QVEPublishTutorialWindowController.h>
#include <editor/onboarding/QVETutorial.h>
#include <editor/overview/QVEAssetLibraryButton.h>
#include <editor/overview/QVEOverviewMusicViewController.h>
#include <editor/overview/QVEOverviewNavigationViewController.h>
#include <editor/overview/QVEOverviewSceneMapViewController.h>
#include <editor/overview/QVEOverviewTextViewController.h>
#include <editor/widgets/buttons/QVERoundedButton.h>
#include <editor/widgets/sections/QVESectionButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One set of export resources for every overview in the process, made on first use.
// setEditorResources writes it and publishProject reads it.
QVEAppProjectExport::EditorResources& editorResources() {
    static QVEAppProjectExport::EditorResources resources;
    return resources;
}

// The icon slots looked at, biggest first.
constexpr int kIconOrder[] = {1, 12, 7, 0, 6};

QImage missingIcon() {
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before drawing. The frame runs from
    // 6 to 114 of the 120 pixels, which leaves room for its 3-wide pen.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QVEStyle::secondaryTextColor(), 3, Qt::DashLine));
    p.drawRoundedRect(QRectF(6, 6, 108, 108), 20, 20);
    p.setFont(shelllook::font(QVEStyle::mediumBoldFont(), 40));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

} // namespace

// publishProject reads the resources on each run, so a later call also reaches a publish window
// that already exists.
void QVEOverviewViewController::setEditorResources(const QVEAppProjectExport::EditorResources& resources) {
    editorResources() = resources;
}

QVEOverviewViewController::QVEOverviewViewController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QVEOverviewViewController"));
    shelllook::paintDark(this, QVEStyle::overviewDarkBackgroundColor());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("sidePanel"));
    panel->setFixedWidth(200);
    shelllook::paintDark(panel, QVEStyle::sidePanelColor());
    buildSidePanel(panel);
    row->addWidget(panel);
    content_ = new QStackedWidget(this);
    content_->setObjectName(QStringLiteral("contentTabViewController"));
    row->addWidget(content_, 1);
    // The order must match the titles and names in buildSidePanel, since a button opens the page
    // at its own index: "Music" is button 2 and must find the music page at 2.
    sections_ = {new QVEOverviewSceneMapViewController(content_), new QVEOverviewNavigationViewController(content_),
                 new QVEOverviewMusicViewController(content_), new QVEOverviewTextViewController(content_)};
    // Pages are only created and linked here. Their views are built by loadView when they are
    // first shown, and by then they know their overview.
    for (QVEOverviewChildViewController* page : sections_) {
        page->setOverviewViewController(this);
        content_->addWidget(page);
    }
    // QStackedWidget makes the first page added its current one, so this lights the "Scene Map"
    // button.
    updateButtonState();
    QPointer<QVEOverviewViewController> self(this);
    // An undo or redo can change what the shown page displays, so that page reads the project
    // again. A hidden overview skips this, as its page is refreshed by viewControllerDidBecomeKey.
    const auto reread = [self](const foundation::Notification&) {
        if (!self || !self->isVisible()) return;
        if (QVEOverviewChildViewController* page = self->section(self->selectedIndex()))
            page->viewControllerDidBecomeKey();
    };
    auto& center = foundation::NotificationCenter::defaultCenter();
    undoObserver_ = center.observe(foundation::UndoManagerDidUndoChangeNotification, {}, reread);
    redoObserver_ = center.observe(foundation::UndoManagerDidRedoChangeNotification, {}, reread);
}

void QVEOverviewViewController::buildSidePanel(QWidget* panel) {
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 18, 14, 18);
    column->setSpacing(8);
    iconImageView_ = new QLabel(panel);
    iconImageView_->setObjectName(QStringLiteral("iconImageView"));
    iconImageView_->setFixedSize(96, 96);
    iconImageView_->setScaledContents(true);
    column->addWidget(iconImageView_, 0, Qt::AlignHCenter);
    // Makes a read-only field with a pencil button beside it. The pencil's object name is the
    // field's plus "Edit", such as "appNameTextFieldEdit", and its click runs the given method,
    // which opens the field for typing.
    const auto editable = [this, panel, column](const QString& name, void (QVEOverviewViewController::*edit)()) {
        auto* line = new QHBoxLayout;
        auto* field = new QLineEdit(panel);
        field->setObjectName(name);
        field->setReadOnly(true);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setFont(shelllook::font(QVEStyle::mediumFont(), 13));
        auto* pencil = new QToolButton(panel);
        pencil->setObjectName(name + QStringLiteral("Edit"));
        pencil->setText(QStringLiteral("\u270E"));
        pencil->setAutoRaise(true);
        connect(pencil, &QToolButton::clicked, this, edit);
        // Qt sends editingFinished on Return and when the field loses focus, so clicking elsewhere
        // also commits the edit.
        connect(field, &QLineEdit::editingFinished, this, &QVEOverviewViewController::controlTextDidEndEditing);
        line->addWidget(field, 1);
        line->addWidget(pencil);
        column->addLayout(line);
        return field;
    };
    appName_ = editable(QStringLiteral("appNameTextField"), &QVEOverviewViewController::editAppNameButton);
    appVersion_ = editable(QStringLiteral("appVersionTextField"), &QVEOverviewViewController::editAppVersionButton);

    auto* buttons = new QHBoxLayout;
    assetManagerButton_ = new QVEAssetLibraryButton(panel);
    assetManagerButton_->setObjectName(QStringLiteral("assetManagerButton"));
    assetManagerButton_->setTitle(QStringLiteral("Assets"));
    assetManagerButton_->setImage(QVEAssetLibraryButton::normalIcon());
    assetManagerButton_->setFixedSize(110, 26);
    connect(assetManagerButton_, &QAbstractButton::clicked, this, &QVEOverviewViewController::openAssetManager);
    buttons->addWidget(assetManagerButton_);
    testButton_ = new QToolButton(panel);
    testButton_->setObjectName(QStringLiteral("testButton"));
    testButton_->setText(QStringLiteral("\U0001F4F1"));
    testButton_->setToolTip(QStringLiteral("Preview on a device"));
    testButton_->setAutoRaise(true);
    buttons->addWidget(testButton_);
    column->addLayout(buttons);

    publishButton_ = new QVERoundedButton(panel);
    publishButton_->setObjectName(QStringLiteral("publishButton"));
    // The theme's bright text in a button-sized font: the default grey is lost on the capsule.
    publishButton_->setFont(shelllook::font(QVEStyle::mediumBoldFont(), 15));
    publishButton_->setTextColor(QVEStyle::brightestColorText());
    publishButton_->setTitle(QStringLiteral("Publish"));
    publishButton_->setFixedSize(160, 36);
    connect(publishButton_, &QAbstractButton::clicked, this, &QVEOverviewViewController::publishProject);
    column->addWidget(publishButton_, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    const QStringList titles = {QStringLiteral("Scene Map"), QStringLiteral("Navigation"), QStringLiteral("Music"),
                                QStringLiteral("Reading Interface")};
    const QStringList names = {QStringLiteral("sceneMapButton"), QStringLiteral("navigationButton"),
                               QStringLiteral("musicButton"), QStringLiteral("textButton")};
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QVESectionButton(panel);
        button->setObjectName(names.at(i));
        button->setTitle(titles.at(i));
        button->setIndicatorStyle(7);
        button->setFixedHeight(32);
        // The index is captured by value: each button keeps its own number after the loop has
        // ended.
        connect(button, &QAbstractButton::clicked, this, [this, i] { selectPage(i); });
        sectionButtons_ << button;
        column->addWidget(button);
    }
    column->addStretch(1);
}

void QVEOverviewViewController::setProject(const QVEProjectDocumentRef& project) {
    project_ = project;
    if (!project) return;
    appName_->setText(project->appName());
    // The "Version " prefix is for display only; it is filtered out again before the text reaches
    // the document.
    appVersion_->setText(QStringLiteral("Version ") + project->appVersion());
    updateAppLogo();
}

void QVEOverviewViewController::setParentWindowController(QVEWindowController* controller) {
    parentWindowController_ = controller;
}

int QVEOverviewViewController::selectedIndex() const { return content_->currentIndex(); }

// An index without a page changes nothing. Choosing the page already shown refreshes it, without
// telling it that it disappears.
void QVEOverviewViewController::selectPage(int index) {
    QVEOverviewChildViewController* page = section(index);
    if (!page) return;
    if (QVEOverviewChildViewController* shown = section(selectedIndex()); shown && shown != page && isVisible())
        shown->viewWillDisappear();
    // The view must exist before the page is shown and asked to read the project.
    page->loadView();
    content_->setCurrentWidget(page);
    page->viewControllerDidBecomeKey();
    // The scene map needs this extra call once it is the current page; the other pages have no
    // such step.
    if (auto* map = qobject_cast<QVEOverviewSceneMapViewController*>(page)) map->viewDidAppear();
    updateButtonState();
}

void QVEOverviewViewController::updateButtonState() {
    for (QVESectionButton* button : sectionButtons_) button->setSelected(false);
    // value() gives null for an index outside the list, so with no current page no button is lit.
    if (QVESectionButton* button = sectionButtons_.value(selectedIndex())) button->setSelected(true);
}

// Called when the overview comes to the front: refreshes the icon and the current page, and loads
// that page if it was never opened.
void QVEOverviewViewController::viewControllerDidBecomeKey() {
    ++becameKey_;
    updateAppLogo();
    if (QVEOverviewChildViewController* page = section(selectedIndex())) {
        // Must be read before loadView, which changes the answer. The scene map is told that it
        // appeared only on the first load here; later visits just refresh it.
        const bool first = !page->isViewLoaded();
        page->loadView();
        page->viewControllerDidBecomeKey();
        if (auto* map = qobject_cast<QVEOverviewSceneMapViewController*>(page); map && first) map->viewDidAppear();
    }
}

void QVEOverviewViewController::viewWillDisappear() {
    if (QVEOverviewChildViewController* page = section(selectedIndex())) page->viewWillDisappear();
}

// Takes the first icon found in the order of kIconOrder: if slot 1 is empty and slot 12 is filled,
// slot 12 is used and the rest are not read.
void QVEOverviewViewController::updateAppLogo() {
    const auto document = project();
    appIcon_ = QImage();
    if (document && document->assetManager())
        for (int type : kIconOrder) {
            appIcon_ = QVEAppIcons::getAppIconForIconType(*document->assetManager(), type);
            if (!appIcon_.isNull()) break;
        }
    // The placeholder goes to the label only. appIcon_ stays null when there is no icon, which
    // publishProject relies on to look further.
    iconImageView_->setPixmap(QPixmap::fromImage(appIcon_.isNull() ? missingIcon() : appIcon_));
}

// Keeps only digits and dots, so "Version 1.2b" becomes "1.2". Text with neither gives an empty
// version, which is not stored.
void QVEOverviewViewController::reformateAndSetAppVersionWithVersionString(const QString& text) {
    const auto document = project();
    if (!document) return;
    QString version;
    for (QChar c : text)
        if (QStringLiteral("0123456789.").contains(c)) version += c;
    // Only a new version is a change: looking at the overview edits nothing.
    if (!version.isEmpty() && version != document->appVersion()) document->setAppVersion(version);
    // Rewritten in every case, so a rejected entry is replaced by the document's version and the
    // prefix returns after the author has typed over it.
    appVersion_->setText(QStringLiteral("Version ") + document->appVersion());
}

void QVEOverviewViewController::editAppNameButton() {
    appName_->setReadOnly(false);
    appName_->setFocus();
    appName_->selectAll();
    // Logged when editing starts, whether or not the name is then changed.
    logUsageEvent(QStringLiteral("Project"), {{QStringLiteral("Activity"), QStringLiteral("Edit Property")},
                                              {QStringLiteral("Property"), QStringLiteral("Name")}});
}

void QVEOverviewViewController::editAppVersionButton() {
    appVersion_->setReadOnly(false);
    appVersion_->setFocus();
    // Selects the prefix as well, so typing replaces the whole text.
    appVersion_->selectAll();
    logUsageEvent(QStringLiteral("Project"), {{QStringLiteral("Activity"), QStringLiteral("Edit Property")},
                                              {QStringLiteral("Property"), QStringLiteral("Version")}});
}

// Serves both fields: whichever one finishes, both are locked again and both values are compared
// with the document.
void QVEOverviewViewController::controlTextDidEndEditing() {
    const auto document = project();
    appName_->setReadOnly(true);
    appVersion_->setReadOnly(true);
    if (!document) return;
    reformateAndSetAppVersionWithVersionString(appVersion_->text());
    // Without the comparison, leaving the field untouched would still set the name.
    if (appName_->text() != document->appName()) document->setAppName(appName_->text());
}

// Prepares the asset chooser for browsing. A chooser set on this object comes first, else the
// window's asset manager is used if it is one; with neither, nothing happens.
void QVEOverviewViewController::openAssetManager() {
    auto* chooser = assetChooser_;
    if (!chooser && parentWindowController_)
        chooser = dynamic_cast<QVEAssetChooser*>(parentWindowController_->assetManagerWindow());
    if (!chooser) return;
    // The chooser may still hold the filter, callback and selection of an earlier use, so all
    // three are reset before it updates.
    chooser->setAssetSelectionType(QVEAssetSelectionAll);
    chooser->setCompletion({}); // browsing: nothing is chosen
    chooser->setSelectedAssetID(QString());
    chooser->updateSelection();
}

// Null while the overview has no parent window, so callers must check it.
QVEStoryEditing* QVEOverviewViewController::storyEditing() const {
    return parentWindowController_ ? parentWindowController_->editorViewController() : nullptr;
}

void QVEOverviewViewController::dismissStoryOverview() {
    if (parentWindowController_) parentWindowController_->dismissStoryOverview();
}

// Without a handler the event is dropped.
void QVEOverviewViewController::logUsageEvent(const QString& event, const QVariantMap& properties) {
    if (usageEvents_) usageEvents_(event, properties);
}

// Turns the steps into descriptors in the same order, leaving out those whose focus widget is
// missing. If none remain, no tutorial is shown.
void QVEOverviewViewController::showTutorial(const QString& identifier, const QList<QVEOverviewTutorialStep>& steps) {
    QList<QVETutorialDescriptor> descriptors;
    for (const QVEOverviewTutorialStep& step : steps) {
        if (!step.focus) continue;
        QVETutorialDescriptor descriptor(step.message, step.focus);
        descriptor.setRadiusMultiplier(step.radiusMultiplier);
        // Zero or less means that the step sets no inner radius, and the descriptor keeps its own.
        if (step.innerRadius > 0) descriptor.setInnerRadius(step.innerRadius);
        descriptor.setOffsetMultiplier(step.offsetMultiplier);
        descriptors << descriptor;
    }
    if (!descriptors.isEmpty()) QVETutorial::showTutorialFor(identifier, descriptors, window());
}

void QVEOverviewViewController::publishProject() {
    const auto project = project_.lock();
    if (!project) return;
    // The window and its export handler are set up on the first publish only; later calls reuse
    // them.
    if (!publishWindowController_) {
        publishWindowController_ = new QVEPublishWindowController(this);
        // After a finished export the author is taken through publishing it.
        publishWindowController_->setExportedHandler(
            [](const QUrl&) { QVEPublishTutorialWindowController::shared().showWindow(); });
    }
    // While no template folder has been set, the window keeps the resources it already has.
    if (!editorResources().templateFolder.isEmpty()) publishWindowController_->setEditorResources(editorResources());
    // Reads the icon again, since it may have changed since the overview was last shown.
    updateAppLogo();
    QImage icon = appIcon_;
    // The preferred slots were all empty, so every icon type is tried from 0 upwards until one has
    // an image. If none has, the window receives a null icon.
    if (icon.isNull() && project->assetManager())
        for (int type = 0; type < QVEAppIcons::IconTypeCount && icon.isNull(); ++type)
            icon = QVEAppIcons::getAppIconForIconType(*project->assetManager(), type);
    publishWindowController_->fillFromProject(project, icon);
    // Over the middle of its project window, not wherever a new window lands.
    publishWindowController_->adjustSize();
    // The size must be settled first, because the offset is half of it. With the project window
    // centred on (800, 500) and a publish window of 600 by 400, whose rect centre is (299, 199),
    // the top left corner lands on (501, 301).
    publishWindowController_->move(window()->geometry().center() - publishWindowController_->rect().center());
    publishWindowController_->showWindow();
    logUsageEvent(QStringLiteral("Project"), {{QStringLiteral("Activity"), QStringLiteral("Publish")}});
}

// Closing only dismisses the overview through its parent window; without one it does nothing.
void QVEOverviewViewController::close() { dismissStoryOverview(); }
