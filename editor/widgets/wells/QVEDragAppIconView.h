#pragma once

// One app-icon slot: while empty it shows an upload glyph and the pixel size the slot
// needs ("1024 x 1024"); it takes a dropped image file or opens a panel on a click,
// shows the chosen icon at up to 78 points with corners scaled to its size, and shows
// the hover close button only while it holds an icon.

#include <editor/widgets/wells/QVEHoverDeleteView.h>
#include <editor/widgets/wells/QVEImageView.h>

#include <QUrl>

#include <memory>
#include <optional>

class KitImageView;
class QLabel;
class QVEDragAppIconView;

class QVEDragAppIconViewDelegate {
public:
    virtual ~QVEDragAppIconViewDelegate() = default;
    virtual void didRecieveNewFileForIconView(QVEDragAppIconView* view, const QUrl& url, bool wasDropped) = 0;
};

class QVEDragAppIconView : public QVEHoverDeleteView, public QVEImageViewDelegate {
    Q_OBJECT
public:
    explicit QVEDragAppIconView(QWidget* parent = nullptr);

    QLabel* dimensionLabel() const { return dimensionLabel_; }
    KitImageView* uploadIcon() const { return uploadIcon_; }
    QVEImageView* contentImageView() const { return contentImageView_; }
    double cornerRadiusRatio() const { return cornerRadiusRatio_; }
    void setCornerRadiusRatio(double ratio) { cornerRadiusRatio_ = ratio; }
    double maxIconSize() const { return maxIconSize_; }
    void setMaxIconSize(double size) { maxIconSize_ = size; }
    // The slot this well stands for; kept for the page, never read here.
    std::optional<int> iconType() const { return iconType_; }
    void setIconType(std::optional<int> type) { iconType_ = type; }
    int dimension() const { return dimension_; }
    void setDimension(int pixels);
    // Held, not weak.
    const std::shared_ptr<QVEDragAppIconViewDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<QVEDragAppIconViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<appkit::Image> image() const { return contentImageView_->image(); }
    void setImage(std::shared_ptr<appkit::Image> image);
    bool wantsDefaultClipping() const { return false; }

    // The view's own drag highlight.
    void draggingEntered();
    void draggingExited();
    void draggingEnded();

    // The content well's delegate.
    void didRecieveNewFileForImageView(QVEImageView* view, const QUrl& url, bool wasDropped) override;
    void didDeleteImageForImageView(QVEImageView*) override {}
    void imageViewDraggingEntered() override { draggingEntered(); }
    void imageViewDraggingExited() override { draggingExited(); }
    void imageViewDraggingEnded() override { draggingEnded(); }

    void resizeSubviewsWithOldSize(const QSizeF& oldSize) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void fitSize(const QSizeF& imageSize);
    void setHighlighted(bool on);
    void layoutContent();

    QLabel* dimensionLabel_;
    KitImageView* uploadIcon_;
    QVEImageView* contentImageView_;
    double cornerRadiusRatio_ = 0.175;
    double maxIconSize_ = 78;
    std::optional<int> iconType_;
    int dimension_ = 0;
    std::shared_ptr<QVEDragAppIconViewDelegate> delegate_;
};
