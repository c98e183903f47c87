#pragma once

// A flat button surface: a rounded rectangle in its background colour, tinted while the
// pointer is over it, with an optional accent bar along its left edge. Presses are
// click-view events for its delegate; there is no pressed look.

#include <editor/widgets/clickview/QVEClickView.h>

#include <QColor>

class QVEMenuButton : public QVEClickView {
    Q_OBJECT
public:
    explicit QVEMenuButton(QWidget* parent = nullptr);

    // Invalid colours mean none. Writes are only stored: the next drawing uses them.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& c) { backgroundColor_ = c; }
    QColor highlightColor() const { return highlightColor_; }
    void setHighlightColor(const QColor& c) { highlightColor_ = c; }
    QColor accentColor() const { return accentColor_; }
    void setAccentColor(const QColor& c) { accentColor_ = c; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { cornerRadius_ = r; }
    double accentWidth() const { return accentWidth_; }
    void setAccentWidth(double w) { accentWidth_ = w; }
    bool isHighlighted() const { return isHighlighted_; }

    void viewDidMoveToWindow() override;
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor backgroundColor_;
    QColor highlightColor_;
    bool isHighlighted_ = false;
    QColor accentColor_;
    double cornerRadius_ = 0;
    double accentWidth_ = 3;
};
