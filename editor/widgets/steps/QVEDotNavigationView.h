#pragma once

// A row of round page dots, one per page, the current one in a stronger colour.
// Clicking a dot's column makes its page current and tells the delegate; a click
// right of the last dot (a view wider than its intrinsic width) selects the last.

#include <platform/appkit/view.h>
#include <platform/appkit/weak.h>

#include <QColor>
#include <QSizeF>
#include <QWidget>

class QVEDotNavigationView;

class QVEDotNavigationViewDelegate {
public:
    virtual ~QVEDotNavigationViewDelegate() = default;
    virtual void dotNavigator(QVEDotNavigationView* view, int selected) = 0;
};

class QVEDotNavigationView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVEDotNavigationView(QWidget* parent = nullptr);

    QVEDotNavigationViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(appkit::Weak<QVEDotNavigationViewDelegate> delegate) { delegate_ = delegate; }
    int indexCount() const { return indexCount_; }
    // Never negative.
    void setIndexCount(int count);
    int selectedIndex() const { return selectedIndex_; }
    // Tells the delegate on every write, the same value too; not clamped.
    void setSelectedIndex(int index);
    QSizeF dotSize() const { return dotSize_; }
    void setDotSize(const QSizeF& size) { dotSize_ = size; }
    double margin() const { return margin_; }
    void setMargin(double margin) { margin_ = margin; }
    QColor selectedColor() const { return selectedColor_; }
    void setSelectedColor(const QColor& color) { selectedColor_ = color; }
    QColor normalColor() const { return normalColor_; }
    void setNormalColor(const QColor& color) { normalColor_ = color; }

    QSizeF intrinsicContentSize() const override;
    QSize sizeHint() const override;
    bool mouseDownCanMoveWindow() const { return false; }
    // The dot of page i, in the view's coordinates.
    QRectF dotRect(int i) const;
    // The page under a point of the view's coordinates; -1 outside the bounds or without pages.
    int indexAt(const QPointF& p) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    appkit::Weak<QVEDotNavigationViewDelegate> delegate_;
    int indexCount_ = 0;
    int selectedIndex_ = 0;
    QSizeF dotSize_{5, 5};
    double margin_ = 5;
    QColor selectedColor_;
    QColor normalColor_;
};
