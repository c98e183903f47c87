#pragma once

// The cell of the layer lists: an editable title, a thumbnail, an eye button that shows
// and toggles visibility (recoloured as the pointer passes over the cell) and a badge
// for smart objects. It only shows what its owner sets and passes the edited title on.

#include <platform/appkit/targetaction.h>
#include <platform/appkit/view.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/controls/QVEControlObserver.h>

#include <QFont>
#include <QLabel>
#include <QPen>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QFNModel;
class QPainter;
class QVETextField;
namespace appkit {
class Image;
}

extern const QString QVETableCellViewIdentifier; // "QVETableCellView"

class QVETableCellView : public appkit::View<QWidget>, public QVEControlObserver {
    Q_OBJECT
public:
    explicit QVETableCellView(QWidget* parent = nullptr);

    qint64 row() const { return row_; }
    void setRow(qint64 row) { row_ = row; }
    // The eye's state (QWidget's own visibility keeps its name).
    bool isLayerVisible() const { return visible_; }
    // Puts the named eye picture on the button, with its pressed picture made from it.
    void setLayerVisible(bool visible);
    bool isSmartObject() const { return smartObject_; }
    // Like the title, the badge's label is shown or hidden only once someone asks for it:
    // showing and hiding a widget on every reuse would cost more than painting the row.
    void setIsSmartObject(bool on);
    // The thumbnail, at the size it shows. The label takes it only once someone asks for
    // it, for the same reason.
    void setThumbnail(const QPixmap& pixmap);
    std::shared_ptr<QFNModel> model() const { return model_.lock(); }
    void setModel(const std::shared_ptr<QFNModel>& model) { model_ = model; }
    // Sent with the cell view when the author commits an edited title.
    appkit::TargetAction& titleUpdated() { return titleUpdated_; }

    // The title the cell shows. Setting it leaves the line edit alone until someone
    // asks for the field: laying out a line edit's text on every reuse would cost more
    // than the rest of the row.
    QString title() const { return title_; }
    void setTitle(const QString& title);
    // The title's font and colour. They reach the line edit without asking for the field,
    // and only when they change: an owner sets them on every reuse.
    void setTitleFont(const QFont& font);
    void setTitleColor(const QColor& color);
    // Whether a point in the cell's coordinates lies on the title.
    bool titleContains(QPoint point) const;
    // Opens the title for typing, all of it selected.
    void editTitle();

    // The title's line edit, holding the title.
    QVETextField* textField() const;
    QLabel* imageView() const;
    QVEButton* visibleButton() const { return visibleButton_; }
    QLabel* smartObjectImageView() const;

    // The eye's picture recoloured: #989BA1 at rest, #DFDFDF under the pointer, and held,
    // the resting colour darkened (heldIconColor).
    std::shared_ptr<appkit::Image> downStateImage() const;
    std::shared_ptr<appkit::Image> unhighlightImage() const;
    std::shared_ptr<appkit::Image> highlightImage() const;

    // What a pass painting several cells with one painter keeps between them: setting
    // the same font again costs a font resolution per cell.
    struct PaintPass {
        // The font last set, and what the painter made of it.
        std::optional<QFont> font;
        QFont painterFont;
        // The screen's scale, once known: asking a widget walks up to its window.
        double scale = 0;
        // The title's pen last set: making one for every cell costs an allocation.
        std::optional<QPen> pen;
    };
    // What the cell paints itself, in its own coordinates, onto a painter without a clip of
    // its own: nothing reaches outside the cell. A row view the cell sits in paints it with
    // the row's painter (isPaintedByRow): one paint per row instead of two.
    void paintContent(QPainter& p, const QRect& dirty, PaintPass* pass = nullptr);
    bool isPaintedByRow() const;

    void updatedControl(QVEObservableControl* control, const QVariant& value, const QString& key) override;
    bool isFlipped() const override { return true; }

protected:
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<appkit::Image> recolored(const QColor& color) const;
    void setEyeImage(std::shared_ptr<appkit::Image> image);
    void layoutParts();
    bool paintsPart(const QObject* part) const;
    // The eye button's face comes from this cell's paint while the button is a plain picture.
    bool paintsEye() const;
    void paintEye(QPainter& p, double scale) const;
    void syncField() const;
    void syncThumbnail() const;
    void syncBadge() const;
    // What the picture labels show, set or not yet passed on to them.
    QPixmap shownPixmap(const QLabel* label) const;
    bool shows(const QLabel* label) const;
    bool paintsPicture(const QLabel* label) const;
    void refresh(const QRect& r);

    qint64 row_ = 0;
    bool visible_ = false;
    // The shared picture the eye shows recoloured.
    std::shared_ptr<appkit::Image> eyeSource_;
    bool smartObject_ = false;
    std::weak_ptr<QFNModel> model_;
    appkit::TargetAction titleUpdated_;
    QString title_;
    mutable bool fieldStale_ = false;
    // Whether the title's line edit has the focus, as its focus events tell: asking the
    // field walks up to its window, for every row a list paints.
    bool editing_ = false;
    mutable QPixmap thumbnail_;
    mutable bool thumbnailStale_ = false;
    // Whether the label shows pictures plainly (see setThumbnail), while one is pending.
    bool thumbnailPlain_ = false;
    mutable bool badgeStale_ = false;
    QVETextField* textField_;
    QLabel* imageView_;
    QPointer<QVEButton> visibleButton_;
    QPointer<QLabel> smartObjectImageView_;
};
