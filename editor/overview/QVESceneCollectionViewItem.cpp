/*
 * Shows one scene as a tile with a thumbnail and an editable title, and turns clicks, menu choices
 * and finished renames into actions sent to whoever set a target. The view is built on first use,
 * so the accessors go through view() before touching its widgets. The tile holds the image and the
 * thumbnail reads it back when painting. A rename travels from the menu to the title field and
 * returns through the field's finish action.
 */
#include <editor/overview/OverviewLook.h>
#include <editor/overview/QVESceneCollectionViewItem.h>
#include <editor/widgets/chrome/QVEDoubleClickEditTextField.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QMenu>
#include <QPainter>

namespace {

// The thumbnail: fitted into the box, on the empty-image colour when there is none.
class Thumbnail : public QWidget {
public:
    // Mouse events pass through to the view beneath, so a click on the picture counts as a click
    // on the tile.
    Thumbnail(QVESceneCollectionViewItem* item, QWidget* parent) : QWidget(parent), item_(item) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool left = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QImage image = item_->image();
        if (image.isNull()) {
            p.fillRect(rect(), QVEStyle::imageViewEmptyBackgroundColor());
            return;
        }
        // Scales up as well as down: in a 172 by 130 box, a 50 by 40 image becomes 162 by 130 and
        // is drawn at x = 5. With left set it keeps 50 by 40 and sits at x = 0, y = 45.
        QSizeF size = image.size().scaled(this->size(), Qt::KeepAspectRatio);
        if (size.width() > image.width() && left) size = image.size();
        const double x = left ? 0 : (width() - size.width()) / 2;
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(x, (height() - size.height()) / 2), size), image);
    }

private:
    QVESceneCollectionViewItem* item_;
};

} // namespace

QVESceneCollectionViewItem::QVESceneCollectionViewItem(QObject* parent) : QVECollectionViewItem(parent) {}

QVESceneCollectionViewItem::~QVESceneCollectionViewItem() = default;

QWidget* QVESceneCollectionViewItem::loadView() {
    auto* view = new QWidget;
    view->resize(172, tileHeight());
    auto* thumbnail = new Thumbnail(this, view);
    // setImage finds the thumbnail by this name and casts it unchecked, so the name must stay with
    // a Thumbnail.
    thumbnail->setObjectName(QStringLiteral("imageView"));
    thumbnail->setGeometry(0, 0, 172, 130);
    setImageView(thumbnail);
    title_ = new QVEDoubleClickEditTextField(view);
    title_->setObjectName(QStringLiteral("textField"));
    title_->setGeometry(0, 132, 172, 20);
    title_->setAlignment(Qt::AlignCenter);
    title_->setFont(detail::sized(QVEStyle::mediumFont(), 11));
    detail::fillWith(title_, Qt::transparent, QVEStyle::brightestColorText());
    return view;
}

void QVESceneCollectionViewItem::viewDidLoad() {
    QVECollectionViewItem::viewDidLoad();
    // Round the thumbnail, above the title.
    selectionBorder()->setGeometry(0, 0, 172, 130);
    setHighlight(false);
    title_->textDidFinishEditingAction().set(this, &QVESceneCollectionViewItem::textDidFinishEditing);
}

QVEDoubleClickEditTextField* QVESceneCollectionViewItem::textField() {
    // Called for its effect: it builds the view, and with it title_, if that has not happened yet.
    view();
    return title_;
}

QString QVESceneCollectionViewItem::title() { return textField()->text(); }

void QVESceneCollectionViewItem::setTitle(const QString& title) { textField()->setText(title); }

void QVESceneCollectionViewItem::setImage(const QImage& image, bool left) {
    image_ = image;
    imageLeft_ = left;
    if (auto* thumbnail = static_cast<Thumbnail*>(view()->findChild<QWidget*>(QStringLiteral("imageView")))) {
        thumbnail->left = left;
        thumbnail->update();
    }
}

// Any count but 2 is a single click, including the third of a fast series.
void QVESceneCollectionViewItem::mouseDown(int clickCount) {
    if (clickCount == 2)
        doubleAction_.send(this);
    else
        singleAction_.send(this);
}

QMenu* QVESceneCollectionViewItem::makeMenu(QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("Menu"), parent);
    QAction* duplicate =
        menu->addAction(QStringLiteral("Duplicate"), this, &QVESceneCollectionViewItem::duplicatePressed);
    // An entry is greyed when nobody listens. Rename depends on the finish action, since that is
    // what carries the new name out.
    duplicate->setEnabled(duplicateAction_.hasTarget());
    QAction* rename = menu->addAction(QStringLiteral("Rename"), this, &QVESceneCollectionViewItem::renamePressed);
    rename->setEnabled(textDidFinishEditingAction_.hasTarget());
    return menu;
}

void QVESceneCollectionViewItem::rightMouseDown(const QPoint& globalPoint) {
    // Not the tile's child: the tile may be rebuilt by what the menu sends.
    QMenu* menu = makeMenu(view()->window());
    // popup returns at once, so the menu must outlive this call and deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPoint);
}

void QVESceneCollectionViewItem::duplicatePressed() { duplicateAction_.send(this); }

void QVESceneCollectionViewItem::renamePressed() { textField()->makeEditable(); }

// Passes the tile, not the field, as sender, so the receiver can tell which scene was renamed.
void QVESceneCollectionViewItem::textDidFinishEditing(QObject*) { textDidFinishEditingAction_.send(this); }
