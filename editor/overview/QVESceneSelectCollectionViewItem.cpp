/*
 * Builds a tile of three stacked parts (a scene button, a title and a thumbnail label) and
 * forwards presses to the target through three actions. The thumbnail image drives the label: its
 * presence decides the text, the delete button and whether a click asks for an upload. loadView()
 * makes the widgets and viewDidLoad() then wires and colours them, so the accessors go through
 * view() first. The tile changes no scene data itself.
 */
#include <editor/overview/OverviewLook.h>
#include <editor/overview/QVESceneSelectCollectionViewItem.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/QVEHoverDeleteLabel.h>

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

void QVETilePanel::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void QVETilePanel::setBorder(const QColor& color, double width) {
    borderColor_ = color;
    borderWidth_ = width;
    update();
}

// A pen is centred on its line, so the rectangle is pulled in by half the width to keep the whole
// border inside the widget: a width of 1 gives an inset of 0.5. A width of zero or less leaves
// just the fill.
void QVETilePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    if (borderWidth_ <= 0) return;
    const double inset = borderWidth_ / 2;
    p.setPen(QPen(borderColor_, borderWidth_));
    p.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

QVESceneSelectCollectionViewItem::QVESceneSelectCollectionViewItem(QObject* parent) : QVECollectionViewItem(parent) {}

QWidget* QVESceneSelectCollectionViewItem::loadView() {
    auto* view = new QWidget;
    // The height is the sum of the parts and the gaps: 0 to 124, 128 to 150 and 154 to 178, with 4
    // points between them.
    view->resize(172, 178);
    sceneSelectButtonBackground_ = new QVETilePanel(view);
    sceneSelectButtonBackground_->setObjectName(QStringLiteral("sceneSelectButtonBackground"));
    sceneSelectButtonBackground_->setGeometry(0, 0, 172, 124);
    auto* inside = new QVBoxLayout(sceneSelectButtonBackground_);
    inside->setContentsMargins(8, 8, 8, 8);
    sceneSelectButton_ = new QPushButton(QStringLiteral("Select Scene"), sceneSelectButtonBackground_);
    sceneSelectButton_->setObjectName(QStringLiteral("sceneSelectButton"));
    sceneSelectButton_->setFlat(true);
    sceneSelectButton_->setFont(detail::sized(QVEStyle::mediumFont(), 11));
    detail::fillWith(sceneSelectButton_, Qt::transparent, QVEStyle::brightestColorText());
    inside->addWidget(sceneSelectButton_);

    titleBackground_ = new QVETilePanel(view);
    titleBackground_->setObjectName(QStringLiteral("titleBackground"));
    titleBackground_->setGeometry(0, 128, 172, 22);
    auto* titleRow = new QVBoxLayout(titleBackground_);
    titleRow->setContentsMargins(6, 0, 6, 0);
    title_ = new QLabel(titleBackground_);
    title_->setObjectName(QStringLiteral("textField"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setFont(detail::sized(QVEStyle::mediumFont(), 11));
    detail::fillWith(title_, Qt::transparent, QVEStyle::brightestColorText());
    titleRow->addWidget(title_);

    uploadLabel_ = new QVEHoverDeleteLabel(view);
    uploadLabel_->setObjectName(QStringLiteral("uploadLabel"));
    uploadLabel_->setGeometry(0, 154, 172, 24);
    return view;
}

void QVESceneSelectCollectionViewItem::viewDidLoad() {
    connect(sceneSelectButton_, &QPushButton::clicked, this,
            &QVESceneSelectCollectionViewItem::sceneSelectButtonPressed);
    QColor background = QVEStyle::darkestColor();
    background.setAlphaF(0.8);
    sceneSelectButtonBackground_->setBackgroundColor(background);
    sceneSelectButtonBackground_->setBorder(QVEStyle::secondaryTextColor(), 1);
    titleBackground_->setBorder(QVEStyle::secondaryTextColor(), 1);
    uploadLabel_->action().set(this, &QVESceneSelectCollectionViewItem::thumbnailLabelPressed);
    uploadLabel_->deleteAction().set(this, &QVESceneSelectCollectionViewItem::thumbnailLabelDeletePressed);
    // The label's own border (it paints its own fill) comes from the panel behind it.
    auto* frame = new QVETilePanel(uploadLabel_->parentWidget());
    // The frame lies on top of the label, so it must let the mouse through or the label would get
    // no clicks. Its geometry is copied once here and does not follow a later move of the label.
    frame->setObjectName(QStringLiteral("uploadLabelBorder"));
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->setGeometry(uploadLabel_->geometry());
    frame->setBorder(QVEStyle::secondaryTextColor(), 1);
    frame->raise();
    // Brings the new label in line with the stored image, which is null unless one was set
    // earlier. The call reaches uploadLabel() and so view() again, which has to return the view
    // already loaded at this point.
    setThumbnailImage(thumbnailImage_);
}

QPushButton* QVESceneSelectCollectionViewItem::sceneSelectButton() {
    view();
    return sceneSelectButton_;
}

QVETilePanel* QVESceneSelectCollectionViewItem::sceneSelectButtonBackground() {
    view();
    return sceneSelectButtonBackground_;
}

QVEHoverDeleteLabel* QVESceneSelectCollectionViewItem::uploadLabel() {
    view();
    return uploadLabel_;
}

QVETilePanel* QVESceneSelectCollectionViewItem::titleBackground() {
    view();
    return titleBackground_;
}

QLabel* QVESceneSelectCollectionViewItem::titleField() {
    view();
    return title_;
}

void QVESceneSelectCollectionViewItem::setThumbnailImage(std::shared_ptr<appkit::Image> image) {
    // Stored before uploadLabel() is called, since that call may load the view, and viewDidLoad()
    // reads this field.
    thumbnailImage_ = std::move(image);
    uploadLabel()->setImage(thumbnailImage_);
    uploadLabel_->setShowDeleteButton(thumbnailImage_ != nullptr);
    uploadLabel_->layout();
    updateLabelText();
}

void QVESceneSelectCollectionViewItem::setThumbnailName(std::optional<QString> name) {
    // The name may come before the image: it is kept, and shows up when an image is set. Removing
    // the image does not clear it.
    thumbnailName_ = std::move(name);
    updateLabelText();
}

void QVESceneSelectCollectionViewItem::updateLabelText() {
    // The image is tested first, so a name without an image still reads "Upload thumbnail". With
    // an image, the name is used if there is one, even an empty one, and "Thumbnail" otherwise.
    const QString text = !thumbnailImage_ ? QStringLiteral("Upload thumbnail")
                         : thumbnailName_ ? *thumbnailName_
                                          : QStringLiteral("Thumbnail");
    uploadLabel()->setStringValue(text);
}

void QVESceneSelectCollectionViewItem::sceneSelectButtonPressed() { sceneSelectAction_.send(this); }

void QVESceneSelectCollectionViewItem::thumbnailLabelPressed(QObject* label) {
    // The delete button is shown exactly when setThumbnailImage() got an image, so it serves as
    // the test here. A sender that is not such a label counts as an upload request.
    if (auto* chip = qobject_cast<QVEHoverDeleteLabel*>(label); chip && chip->showDeleteButton()) return;
    uploadAction_.send(this);
}

void QVESceneSelectCollectionViewItem::thumbnailLabelDeletePressed(QObject*) { deleteAction_.send(this); }
