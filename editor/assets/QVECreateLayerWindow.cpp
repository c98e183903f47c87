/*
 * Runs the New Layer window and keeps one pending link, an asset identifier with its type, until
 * Create packs it with the typed name into a scene layer. The link can come from the asset
 * library, the open panel or a dropped file; the last two both end in importFile, which first adds
 * the file through the asset manager. Code here that changes the link sets the type before the
 * name, since setting the name refreshes the label from both. Each showing stores a new completion
 * and clears the link.
 */
#include <platform/foundation/dialogs.h>
#include <platform/foundation/uti.h>
#include <platform/graphics/fonts.h>
#include <editor/assets/QVEAssetManagerAssetSelectionViewController.h>
#include <editor/assets/QVEAssetManagerWindow.h>
#include <editor/assets/QVECreateLayerWindow.h>
#include <editor/project/QVEOSXConstants.h>
#include <editor/widgets/buttons/QVERoundedButton.h>
#include <editor/widgets/desktop/ImageAdditions.h>
#include <editor/widgets/desktop/ViewAdditions.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr quint64 kImageLink = 2;
constexpr quint64 kVideoLink = 4;
const QString kImageType = QStringLiteral("public.image");
const QString kMovieType = QStringLiteral("public.movie");

void colour(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

QPushButton* plainButton(const QString& title, QWidget* parent) {
    auto* b = new QPushButton(title, parent);
    b->setObjectName(title);
    b->setFont(graphics::layoutFont(QVEStyle::mediumBoldFont()));
    colour(b, QPalette::Button, QVEStyle::assetManagerUploadButtonColor());
    colour(b, QPalette::ButtonText, QVEStyle::brightestColorText());
    return b;
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here:
// linkingButton_ has to stay declared before linkingLabel_, which takes it as parent.
QVECreateLayerWindow::QVECreateLayerWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), layerName_(new QLineEdit(this)), linkingButton_(plainButton(QString(), this)),
      linkingLabel_(new QLabel(SelectFile, linkingButton_)), dropView_(new QVEFileDropView(this)),
      uploadButton_(new QVERoundedButton(this)), createButton_(plainButton(QStringLiteral("Create"), this)),
      closeButton_(plainButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("QVECreateLayerWindow"));
    setWindowTitle(QStringLiteral("New Layer"));
    setAutoFillBackground(true);
    colour(this, QPalette::Window, QVEStyle::sidePanelColor());
    colour(this, QPalette::WindowText, QVEStyle::brightestColorText());

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(18, 14, 18, 14);
    root->setSpacing(10);
    auto* nameCaption = new QLabel(QStringLiteral("Name"), this);
    layerName_->setObjectName(QStringLiteral("layerNameTextField"));
    root->addWidget(nameCaption);
    root->addWidget(layerName_);

    root->addWidget(new QLabel(QStringLiteral("Linked File"), this));
    linkingButton_->setObjectName(QStringLiteral("layerLinkingView"));
    linkingButton_->setMinimumHeight(30);
    linkingButton_->setToolTip(QStringLiteral("Choose from the Asset Library"));
    colour(linkingButton_, QPalette::Button, QVEStyle::primaryTextBoxColor());
    auto* linkRow = new QHBoxLayout(linkingButton_);
    linkRow->setContentsMargins(8, 0, 8, 0);
    linkingLabel_->setObjectName(QStringLiteral("layerLinkingLabel"));
    // Mouse events pass through the label to the linking button it covers.
    linkingLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    colour(linkingLabel_, QPalette::WindowText, QVEStyle::brightestColorText());
    linkRow->addWidget(linkingLabel_);
    connect(linkingButton_, &QPushButton::clicked, this, [this] { openAssetCatalog(); });
    root->addWidget(linkingButton_);

    dropView_->setObjectName(QStringLiteral("dropView"));
    dropView_->setMinimumHeight(90);
    dropView_->setAllowedFileTypes(allowedFileTypes());
    dropView_->setDelegate(appkit::Weak<QVEFileDropViewDelegate>(this));
    auto* dropRow = new QVBoxLayout(dropView_);
    auto* dropCaption = new QLabel(QStringLiteral("Drop a picture or a film here"), dropView_);
    dropCaption->setAlignment(Qt::AlignCenter);
    colour(dropCaption, QPalette::WindowText, QVEStyle::secondaryTextColor());
    dropRow->addWidget(dropCaption);
    uploadButton_->setObjectName(QStringLiteral("uploadButton"));
    uploadButton_->setTitle(QStringLiteral("Upload"));
    if (auto plus = button_images::named(QStringLiteral("QVEPlusIcon"))) uploadButton_->setImage(plus);
    uploadButton_->setImagePosition(QVEButton::ImageLeft);
    uploadButton_->setFixedSize(110, 26);
    uploadButton_->targetAction().set(this, &QVECreateLayerWindow::uploadImage);
    dropRow->addWidget(uploadButton_, 0, Qt::AlignHCenter);
    root->addWidget(dropView_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton_);
    buttons->addWidget(createButton_);
    connect(closeButton_, &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(createButton_, &QPushButton::clicked, this, [this] { createLayer(); });
    createButton_->setDefault(true);
    root->addLayout(buttons);
    resize(380, 330);
}

QStringList QVECreateLayerWindow::allowedFileTypes() {
    return importableImageTypes() + QVEOSXConstants::allowedVideoTypes();
}

// Replaces the completion of any earlier showing. Create is what calls it, so the caller hears
// nothing when the window is cancelled.
void QVECreateLayerWindow::showWindowWithCompletion(Completion completion) {
    completion_ = std::move(completion);
    // Each showing starts without a link, neither name nor type.
    linkedType_.reset();
    setLinkedName(QString());
    layerName_->setText(QStringLiteral("New Layer"));
    layerName_->selectAll();
    centerOverParentWindow(this);
    show();
    raise();
    activateWindow();
    layerName_->setFocus();
}

// The label is refreshed from the name and linkedType_ together, so set the type first;
// setLinkedType alone leaves the label as it was.
void QVECreateLayerWindow::setLinkedName(const QString& name) {
    linkedName_ = name;
    refreshLinkingLabel();
}

void QVECreateLayerWindow::refreshLinkingLabel() {
    auto* source = dataSource_.get();
    if (!source || linkedName_.isEmpty() || !linkedType_) {
        linkingLabel_->setText(SelectFile);
        return;
    }
    // The window could be gone or the link changed by the time the answer arrives. If A is asked
    // for and B is linked meanwhile, A no longer equals linkedName_ and the label is left to B's
    // answer.
    QPointer<QVECreateLayerWindow> self(this);
    const QString asked = linkedName_;
    source->requestAssetNameForID(linkedName_, *linkedType_, [self, asked](const QString& name) {
        // An answer for a link since replaced is dropped.
        if (!self || self->linkedName_ != asked) return;
        self->linkingLabel_->setText(name.isEmpty() ? SelectFile : name);
    });
}

// Uses the library as a picker for three kinds of asset. The choice comes back through the
// completion, which is set before the library is shown. Without a library nothing happens.
void QVECreateLayerWindow::openAssetCatalog() {
    auto* library = assetManagerWindow_.data();
    if (!library) return;
    library->setAssetSelectionType(QVEAssetSelectionImages | QVEAssetSelectionLinkedObjects | QVEAssetSelectionVideos);
    QPointer<QVECreateLayerWindow> self(this);
    QPointer<QVEAssetManagerWindow> picker(library);
    // The library keeps this completion, and either window may be destroyed before it is called,
    // hence the guarded pointers.
    library->setCompletion([self, picker](bool okay) {
        if (!self || !picker) return;
        if (okay) {
            const QString chosen = picker->selectedAssetID();
            // Okay with nothing chosen removes the link; cancel leaves the earlier link as it was.
            if (chosen.isEmpty()) {
                self->linkedType_.reset();
                self->setLinkedName(QString());
            } else {
                self->linkedType_ = picker->selectedAssetType();
                self->setLinkedName(chosen);
            }
        }
        self->raise();
        self->activateWindow();
    });
    library->showAsChildOf(this);
}

// Files are imported in turn and share one link: after picking pictures A and B, both have been
// passed to the images manager and the link is what B's import returned.
void QVECreateLayerWindow::uploadImage(QObject*) {
    foundation::FilePanel panel;
    panel.allowedTypes = allowedFileTypes();
    panel.allowsMultipleSelection = true;
    QPointer<QVECreateLayerWindow> self(this);
    foundation::DialogService::shared().beginOpenPanel(panel, this, [self](const foundation::PanelResponse& r) {
        if (r.code != foundation::ModalResponseOK) return;
        for (const QUrl& url : r.urls)
            if (self) self->importFile(url);
    });
}

void QVECreateLayerWindow::didSelectAssetAtURL(const QUrl& url) { importFile(url); }

// Common end of the open panel and the drop. The file's uniform type decides which manager takes
// it, and the identifier that manager returns becomes the link. Without an asset manager nothing
// happens, not even a usage event.
void QVECreateLayerWindow::importFile(const QUrl& url) {
    if (!assetManager_) return;
    const QString path = url.toLocalFile();
    const QString type = url.isLocalFile() ? foundation::UniformTypes::typeForPath(path) : QString();
    QString assetType;
    if (!type.isEmpty()) {
        if (foundation::UniformTypes::conformsTo(type, kImageType)) {
            assetType = QStringLiteral("Image");
            // Type before name, because setLinkedName asks for the display name with the type held
            // at that moment; after a film, the other order would look up the new picture as a
            // video.
            linkedType_ = kImageLink;
            setLinkedName(assetManager_->imagesManager()->addImage(url));
        } else if (foundation::UniformTypes::conformsTo(type, kMovieType)) {
            assetType = QStringLiteral("Video");
            linkedType_ = kVideoLink;
            setLinkedName(assetManager_->videosManager()->addAsset(url));
        } else {
            // A known type that is neither picture nor film drops any earlier link, and the empty
            // name then brings up the failure message at the end.
            linkedType_.reset();
            setLinkedName(QString());
        }
    }
    if (usage_)
        usage_(QStringLiteral("Assets"), {{QStringLiteral("Activity"), QStringLiteral("Upload")},
                                          {QStringLiteral("Asset Type"), assetType},
                                          {QStringLiteral("Successful"), !linkedName_.isEmpty()},
                                          {QStringLiteral("Extension"), QFileInfo(path).suffix()},
                                          {QStringLiteral("Window"), QStringLiteral("Asset Manager")},
                                          {QStringLiteral("Method"), QStringLiteral("Upload")}});
    if (linkedName_.isEmpty()) QVEAssetManagerAssetSelectionViewController::showImportFailure(url);
}

// Without a completion no layer is made and the window stays open. The name is taken as typed,
// even when empty.
void QVECreateLayerWindow::createLayer() {
    if (!completion_) return;
    auto layer = std::make_shared<QFNSceneLayerModel>();
    layer->setName(layerName_->text());
    // A link type travels only with a link.
    layer->setLinkedName(linkedName_);
    // An imported picture gives type 2; with an empty linked name the type is 0 even if
    // linkedType_ still holds a value.
    layer->setLinkedType(linkedName_.isEmpty() ? 0 : linkedType_.value_or(0));
    completion_(layer);
    hide();
}

void QVECreateLayerWindow::closeWindow() { hide(); }

void QVECreateLayerWindow::didRecieveNewFileForView(QVEFileDropView*, const QUrl& url) { importFile(url); }

// Marks an accepted drag with a thick frame. The gap of 0 makes the drop view paint a solid line
// instead of dashes.
void QVECreateLayerWindow::fileDraggingEnteredForView(QVEFileDropView* view) {
    view->setDashPattern({10, 0});
    view->setLineWidth(4);
    view->setLineColor(QVEStyle::selectionColor());
}

void QVECreateLayerWindow::fileDraggingExitedForView(QVEFileDropView* view) {
    view->setDashPattern({4, 4});
    view->setLineWidth(1);
    view->setLineColor(QVEStyle::brighterButtonColor());
}

// A drop ends the drag without an exit call, so the frame has to be restored here too. After a
// leave both calls run, and the second sets the same values again.
void QVECreateLayerWindow::fileDraggingEndedForView(QVEFileDropView* view) { fileDraggingExitedForView(view); }
