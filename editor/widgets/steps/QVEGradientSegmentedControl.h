#pragma once

// A wide step selector: equal sections with centred titles under a thin gradient bar,
// a numbered circle on the bar above each section. The selected section has a more
// opaque fill and a brighter title; a click on another section selects it and tells
// the delegate. Colours and fonts reach the labels when a segment is added or the
// selection changes; the drawing uses them at the next redisplay.

#include <platform/graphics/gradient.h>
#include <platform/appkit/constraints.h>
#include <platform/appkit/view.h>
#include <platform/appkit/weak.h>

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QVEGradientSegmentedControl;

class QVEGradientSegmentedControlDelegate {
public:
    virtual ~QVEGradientSegmentedControlDelegate() = default;
    virtual void segmentedControl(QVEGradientSegmentedControl* control, int selectedSegmentAt) = 0;
};

class QVEGradientSegmentedControl : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVEGradientSegmentedControl(QWidget* parent = nullptr);

    QVEGradientSegmentedControlDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(appkit::Weak<QVEGradientSegmentedControlDelegate> delegate) { delegate_ = delegate; }
    const std::vector<QLabel*>& segments() const { return segments_; }
    const std::vector<QLabel*>& identifierLabels() const { return identifierLabels_; }
    const std::vector<std::shared_ptr<appkit::LayoutConstraint>>& segmentLabelContraints() const {
        return segmentLabelContraints_;
    }
    int segmentCount() const { return int(segments_.size()); }
    int selectedIndex() const { return selectedIndex_; }
    // Recolours the old and new titles (valid indices only), tells the delegate and
    // redraws, on every write.
    void setSelectedIndex(int index);

    const std::optional<graphics::Gradient>& gradient() const { return gradient_; }
    void setGradient(std::optional<graphics::Gradient> gradient) { gradient_ = std::move(gradient); }
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color) { backgroundColor_ = color; }
    QColor highlightColor() const { return highlightColor_; }
    void setHighlightColor(const QColor& color) { highlightColor_ = color; }
    QColor normalTextColor() const { return normalTextColor_; }
    void setNormalTextColor(const QColor& color) { normalTextColor_ = color; }
    QColor highlightTextColor() const { return highlightTextColor_; }
    void setHighlightTextColor(const QColor& color) { highlightTextColor_ = color; }
    QFont titleFont() const { return titleFont_; }
    void setTitleFont(const QFont& font) { titleFont_ = font; }
    std::optional<QColor> identifierColor() const { return identifierColor_; }
    void setIdentifierColor(std::optional<QColor> color) { identifierColor_ = color; }
    std::optional<QFont> indentifierFont() const { return indentifierFont_; }
    void setIndentifierFont(std::optional<QFont> font) { indentifierFont_ = std::move(font); }
    double barHeight() const { return barHeight_; }
    double identifierDiameter() const { return identifierDiameter_; }
    double sectionHeight() const { return sectionHeight_; }

    // Appends one segment without telling the delegate.
    void addSegmentWithTitle(const QString& title);
    // Appends them, lays out, then writes the current selection again (one report).
    void addSegmentsWithTitles(const QStringList& titles);

    QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;
    void resizeSubviewsWithOldSize(const QSizeF& oldSize) override;
    bool mouseDownCanMoveWindow() const { return false; }
    // The section under a point of the control's coordinates; -1 outside.
    int indexAt(const QPointF& p) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color);
    void colourTitle(int index, const QColor& color);

    appkit::Weak<QVEGradientSegmentedControlDelegate> delegate_;
    std::vector<QLabel*> segments_;
    std::vector<QLabel*> identifierLabels_;
    std::vector<std::shared_ptr<appkit::LayoutConstraint>> segmentLabelContraints_;
    int selectedIndex_ = 0;
    std::optional<graphics::Gradient> gradient_;
    QColor backgroundColor_;
    QColor highlightColor_;
    QColor normalTextColor_;
    QColor highlightTextColor_;
    QFont titleFont_;
    std::optional<QColor> identifierColor_;
    std::optional<QFont> indentifierFont_;
    double barHeight_ = 5;
    double identifierDiameter_ = 21;
    double sectionHeight_ = 74;
};
