/*
 * Builds the navigation page's controls and writes what the user picks in them straight into the
 * project document. viewDidLoad creates three story-wide check boxes and, from one table of
 * sections, the picture choices and upload buttons; it has to run before reloadData, which uses
 * the check boxes unchecked. Clicks come back through handlers that call a document setter, and
 * the check box handlers and imports then call reloadData so that the page shows the document's
 * state again. Scene tiles carry their own pair of arrow boxes, stored per scene under its
 * documentID. The handlers look the project up anew and write nothing when there is none.
 */
#include <platform/foundation/dialogs.h>
#include <editor/overview/OverviewLook.h>
#include <editor/overview/QVEOverviewChoiceButton.h>
#include <editor/overview/QVEOverviewNavigationViewController.h>
#include <editor/overview/QVESceneNavigationCollectionViewItem.h>
#include <editor/project/QVEDesktopAssetManagerUIElementType.h>
#include <editor/widgets/desktop/ImageAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QPushButton* uploadButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setFont(QVEStyle::mediumBoldFont());
    button->setFixedSize(100, 68);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: 2px solid #787982; }")
                              .arg(QVEStyle::dialogueHeaderColor().name()));
    return button;
}

} // namespace

QVEOverviewNavigationViewController::QVEOverviewNavigationViewController(QWidget* parent)
    : QVEOverviewChildViewController(parent) {}

// Finds the button by the "elementType" property that viewDidLoad sets on it. The result is null
// for a type without a section, and for any type before the view has loaded, because uploads_ is
// still empty then.
QPushButton* QVEOverviewNavigationViewController::uploadButton(int elementType) const {
    for (QPushButton* button : uploads_)
        if (button->property("elementType").toInt() == elementType) return button;
    return nullptr;
}

// The controls are built first and the base class is loaded after them, so a reload started from
// there would find the check boxes in place. Without a project the controls are still made, but
// the choices get no pictures and no chosen mark.
void QVEOverviewNavigationViewController::viewDidLoad() {
    QWidget* panel = elementsPanel();
    panel->show();
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(20, 12, 20, 12);
    grid->setHorizontalSpacing(12);
    const auto heading = [panel](const QString& text) {
        auto* label = new QLabel(text, panel);
        label->setFont(detail::sized(QVEStyle::mediumBoldFont(), 12));
        detail::fillWith(label, Qt::transparent, QVEStyle::brightestColorText());
        return label;
    };
    const auto document = project();
    backButton_ = new QCheckBox(QStringLiteral("Back Arrow"), panel);
    backButton_->setObjectName(QStringLiteral("backButton"));
    nextButton_ = new QCheckBox(QStringLiteral("Next Arrow"), panel);
    nextButton_->setObjectName(QStringLiteral("nextButton"));
    homeButton_ = new QCheckBox(QStringLiteral("Home Button"), panel);
    homeButton_->setObjectName(QStringLiteral("homeButton"));
    int column = 0;
    for (QCheckBox* box : {backButton_, nextButton_, homeButton_}) {
        box->setFont(detail::sized(QVEStyle::mediumFont(), 12));
        detail::fillWith(box, Qt::transparent);
        grid->addWidget(box, 0, column++);
    }
    // clicked is emitted for the user's clicks but not for setChecked, so reloadData can set these
    // boxes from the document without the handlers writing the value back. With toggled, a reload
    // would call the handlers, which call reloadData themselves.
    connect(backButton_, &QCheckBox::clicked, this, [this] { backButtonPressed(backButton_); });
    connect(nextButton_, &QCheckBox::clicked, this, [this] { nextButtonPressed(nextButton_); });
    connect(homeButton_, &QCheckBox::clicked, this, [this] { toggleHomeButton(homeButton_); });

    // One row of choices plus its upload button. choices points to the member list that receives
    // the buttons, and pressed is the handler for their clicks; both may be null only if the
    // section has no names at all.
    struct Section {
        QString title;
        QStringList builtIn;
        QString uploaded; // the element the upload keeps
        int elementType;
        QList<QVEOverviewChoiceButton*>* choices;
        void (QVEOverviewNavigationViewController::*pressed)(QObject*);
    };
    // The order here is the order on the page. The names serve as button text, as asset IDs for
    // the pictures and as the values stored in the document, so changing one breaks the match with
    // projects that already hold it.
    const QList<Section> sections = {
        {QStringLiteral("Back Arrow"),
         {QStringLiteral("minimal-clear-arrow-back")},
         QStringLiteral("Back Button"),
         QVEDesktopAssetManagerUIElementTypeBackButton,
         &backChoices_,
         &QVEOverviewNavigationViewController::backButtonSectionPressed},
        {QStringLiteral("Next Arrow"),
         {QStringLiteral("minimal-clear-arrow-next")},
         QStringLiteral("Next Button"),
         QVEDesktopAssetManagerUIElementTypeNextButton,
         &nextChoices_,
         &QVEOverviewNavigationViewController::nextButtonSectionPressed},
        {QStringLiteral("Loading Screen"),
         {QVEProjectDocument::loadingScreenOneKey, QVEProjectDocument::loadingScreenTwoKey},
         QStringLiteral("Loading Image"),
         QVEDesktopAssetManagerUIElementTypeLoadingImage,
         &loadingChoices_,
         &QVEOverviewNavigationViewController::loadingButtonSectionPressed},
        {QStringLiteral("Home Button"), {}, QString(), QVEDesktopAssetManagerUIElementTypeHomeButton, nullptr, nullptr},
    };
    // Row 0 holds the check boxes. Each section takes two rows, heading then buttons, so the four
    // headings land on rows 1, 3, 5 and 7 and their buttons on rows 2, 4, 6 and 8.
    int row = 1;
    for (const Section& section : sections) {
        grid->addWidget(heading(section.title), row, 0, 1, 4);
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        QStringList names = section.builtIn;
        if (!section.uploaded.isEmpty()) names << section.uploaded;
        // The home button section has neither built-in names nor an uploaded one, so this loop
        // does not run for it and its null choices and pressed are not touched. It gets an upload
        // button alone.
        for (const QString& name : names) {
            auto* choice = new QVEOverviewChoiceButton(name, QSize(100, 68), panel);
            choice->setText(name);
            if (document)
                choice->setImage(QImage(document->assetManager()->getUIElementURLForAssetID(name, 0).toLocalFile()));
            // The handler pointer is copied into the lambda because sections is a local list that
            // is gone by the time a click arrives. The upload connection below copies the element
            // type for the same reason.
            connect(choice, &QAbstractButton::clicked, this,
                    [this, choice, pressed = section.pressed] { (this->*pressed)(choice); });
            *section.choices << choice;
            line->addWidget(choice);
        }
        // The leading :: is needed: inside a member function the plain name finds the class's own
        // uploadButton(int), which hides the helper above.
        QPushButton* upload = ::uploadButton(QStringLiteral("Upload"), panel);
        upload->setObjectName(QStringLiteral("upload %1").arg(section.title));
        // This property is what uploadButton(int) searches by; a button without it would read as
        // type 0.
        upload->setProperty("elementType", section.elementType);
        connect(upload, &QPushButton::clicked, this,
                [this, type = section.elementType] { uploadUIAssetWithButtonType(type); });
        uploads_ << upload;
        line->addWidget(upload);
        line->addStretch(1);
        grid->addLayout(line, row + 1, 0, 1, 4);
        row += 2;
    }
    splitViewTitle()->setText(QStringLiteral("Navigation Elements"));
    splitViewTitle()->show();
    QVEOverviewChildViewController::viewDidLoad();
    if (!document) return;
    // Marks the choice whose identifier equals the name stored in the document. If the stored name
    // matches none of them, the whole section is left unmarked.
    const auto mark = [](const QList<QVEOverviewChoiceButton*>& choices, const QString& chosen) {
        for (QVEOverviewChoiceButton* choice : choices) choice->setChosen(choice->identifier() == chosen);
    };
    mark(backChoices_, document->backButtonImageName());
    mark(nextChoices_, document->nextButtonImageName());
    mark(loadingChoices_, document->loadingScreenImageName());
}

// The caller's item height is dropped and 198 is used for this page's tiles; the width passes
// through unchanged.
void QVEOverviewNavigationViewController::configureCollectionView(QVEOverviewCollectionView* view, double itemWidth,
                                                                  double) {
    QVEOverviewChildViewController::configureCollectionView(view, itemWidth, 198);
}

// itemForIndexPath casts tiles to this type without a check, so the two have to change together.
QVESceneCollectionViewItem* QVEOverviewNavigationViewController::makeSceneItem(QVEOverviewCollectionView*,
                                                                               const appkit::IndexPath&) {
    return new QVESceneNavigationCollectionViewItem;
}

// Reads the image files again rather than keeping the old pictures, since an upload can change the
// picture behind an identifier while the identifier stays the same. A path that can't be read
// gives a null QImage.
void QVEOverviewNavigationViewController::refreshUploadedPictures() {
    const auto document = project();
    if (!document) return;
    for (const auto* choices : {&backChoices_, &nextChoices_, &loadingChoices_})
        for (QVEOverviewChoiceButton* choice : *choices)
            choice->setImage(
                QImage(document->assetManager()->getUIElementURLForAssetID(choice->identifier(), 0).toLocalFile()));
}

// Copies the document's three flags into the check boxes, then rereads the choice pictures, then
// lets the base class reload. The chosen marks are not refreshed here: they are set in viewDidLoad
// and by choose.
void QVEOverviewNavigationViewController::reloadData() {
    if (const auto document = project()) {
        backButton_->setChecked(document->backButtonActive());
        nextButton_->setChecked(document->nextButtonActive());
        homeButton_->setChecked(document->homeButtonEnabled());
    }
    refreshUploadedPictures();
    QVEOverviewChildViewController::reloadData();
}

// Adds the arrow boxes' state and handlers to the tile the base class prepares. A tile without a
// scene, or a page without a project, is returned as the base left it.
appkit::CollectionViewItem* QVEOverviewNavigationViewController::itemForIndexPath(appkit::CollectionView* view,
                                                                                  const appkit::IndexPath& path) {
    auto* tile = static_cast<QVESceneNavigationCollectionViewItem*>(
        QVEOverviewChildViewController::itemForIndexPath(view, path));
    const auto document = project();
    const QFNSceneModelRef scene = tile->sceneModel();
    if (!document || !scene) return tile;
    tile->nextButtonAction().set(this, &QVEOverviewNavigationViewController::itemNextButtonPressed);
    tile->nextButton()->setChecked(document->usesNextButtonForModelID(scene->documentID()));
    // The scene's own setting stays visible when the arrow is off for the whole story, but can't
    // be changed. For example, a scene that uses the next arrow shows a checked, disabled box
    // while nextButtonActive() is false.
    tile->nextButton()->setEnabled(document->nextButtonActive());
    tile->backButtonAction().set(this, &QVEOverviewNavigationViewController::itemBackButtonPressed);
    tile->backButton()->setChecked(document->usesBackButtonForModelID(scene->documentID()));
    tile->backButton()->setEnabled(document->backButtonActive());
    return tile;
}

// By the time clicked arrives the box already has its new state, so isChecked() is the value to
// store. A sender that isn't a check box stores nothing, and the reload then puts the boxes back
// to the document's values.
void QVEOverviewNavigationViewController::backButtonPressed(QObject* sender) {
    if (auto d = project(); d && qobject_cast<QCheckBox*>(sender))
        d->setBackButtonActive(qobject_cast<QCheckBox*>(sender)->isChecked());
    reloadData();
}

void QVEOverviewNavigationViewController::nextButtonPressed(QObject* sender) {
    if (auto d = project(); d && qobject_cast<QCheckBox*>(sender))
        d->setNextButtonActive(qobject_cast<QCheckBox*>(sender)->isChecked());
    reloadData();
}

void QVEOverviewNavigationViewController::toggleHomeButton(QObject* sender) {
    if (auto d = project(); d && qobject_cast<QCheckBox*>(sender))
        d->setHomeButtonEnabled(qobject_cast<QCheckBox*>(sender)->isChecked());
    reloadData();
}

// Works like a radio group by comparing each button with the sender. In the loading section, a
// click on the second of its three buttons calls the setter once, with loadingScreenTwoKey, and
// leaves the marks off, on, off. A sender from outside the section stores nothing but clears the
// marks.
void QVEOverviewNavigationViewController::choose(QObject* sender, const QList<QVEOverviewChoiceButton*>& section,
                                                 void (QVEProjectDocument::*setter)(const QString&)) {
    const auto document = project();
    if (!document || section.isEmpty()) return;
    for (QVEOverviewChoiceButton* choice : section) {
        const bool chosen = choice == sender;
        if (chosen) (document.get()->*setter)(choice->identifier());
        choice->setChosen(chosen);
    }
}

void QVEOverviewNavigationViewController::backButtonSectionPressed(QObject* sender) {
    choose(sender, backChoices_, &QVEProjectDocument::setBackButtonImageName);
}

void QVEOverviewNavigationViewController::nextButtonSectionPressed(QObject* sender) {
    choose(sender, nextChoices_, &QVEProjectDocument::setNextButtonImageName);
}

void QVEOverviewNavigationViewController::loadingButtonSectionPressed(QObject* sender) {
    choose(sender, loadingChoices_, &QVEProjectDocument::setLoadingScreenImageName);
}

void QVEOverviewNavigationViewController::uploadUIAssetWithButtonType(int elementType) {
    foundation::FilePanel panel;
    panel.allowedTypes = importableImageTypes();
    panel.allowsMultipleSelection = true;
    // The panel's answer may come after this page is destroyed, so the callback holds a QPointer,
    // which turns null then, instead of a bare this.
    QPointer<QVEOverviewNavigationViewController> self(this);
    foundation::DialogService::shared().beginOpenPanel(panel, nullptr,
                                                       [self, elementType](const foundation::PanelResponse& r) {
                                                           if (self && r.code == foundation::ModalResponseOK)
                                                               self->importUIAssets(r.urls, elementType);
                                                       });
}

// Files are imported one by one, and a refused one doesn't stop the rest: an empty identifier
// raises an alert and the loop goes on. Successes and failures are both logged, told apart by the
// "Successful" property. The reload at the end brings the new pictures onto the choices.
void QVEOverviewNavigationViewController::importUIAssets(const QList<QUrl>& urls, int elementType) {
    const auto document = project();
    if (!document) return;
    for (const QUrl& url : urls) {
        const QString identifier = document->assetManager()->addUIElementImage(url, elementType, 0, true);
        const QFileInfo file(url.toLocalFile());
        if (identifier.isEmpty()) {
            foundation::Alert alert;
            alert.messageText = QStringLiteral("Unable to Import");
            alert.informativeText = QStringLiteral("Could not import ") + file.fileName();
            foundation::DialogService::shared().runModal(alert);
        }
        if (overviewViewController())
            overviewViewController()->logUsageEvent(QStringLiteral("Assets"),
                                                    {{QStringLiteral("Activity"), QStringLiteral("Upload")},
                                                     {QStringLiteral("Asset Type"), QStringLiteral("UI")},
                                                     {QStringLiteral("Successful"), !identifier.isEmpty()},
                                                     {QStringLiteral("Extension"), file.suffix()},
                                                     {QStringLiteral("Window"), QStringLiteral("Overview")},
                                                     {QStringLiteral("Method"), QStringLiteral("Upload")}});
    }
    // The pictures were imported beside the package: the project has changed.
    document->markEdited();
    reloadData();
}

// Reached through the action set in itemForIndexPath. The tile's box already shows the new state,
// so it is stored under the scene's documentID and no reload follows.
void QVEOverviewNavigationViewController::itemBackButtonPressed(QObject* sender) {
    auto* tile = qobject_cast<QVESceneNavigationCollectionViewItem*>(sender);
    const auto document = project();
    if (!tile || !tile->sceneModel() || !document) return;
    document->setBackButtonWithEnabled(tile->backButton()->isChecked(), tile->sceneModel()->documentID());
}

void QVEOverviewNavigationViewController::itemNextButtonPressed(QObject* sender) {
    auto* tile = qobject_cast<QVESceneNavigationCollectionViewItem*>(sender);
    const auto document = project();
    if (!tile || !tile->sceneModel() || !document) return;
    document->setNextButtonWithEnabled(tile->nextButton()->isChecked(), tile->sceneModel()->documentID());
}
