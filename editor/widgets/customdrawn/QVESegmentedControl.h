#pragma once

// The editor's own segmented control: adjacent segments drawn on a rounded background
// with separators between them, each with an image, a title or both; at most one is
// selected. The segment under the pointer is highlighted (hover wins the title colour,
// selection wins the fill); releasing the mouse over a segment selects it. A changed
// selection goes to the target when one is set, else to the observer with the selected
// title as the value (none for an image-only segment). The multiple-values flag is
// only stored.

#include <platform/appkit/image.h>
#include <platform/appkit/targetaction.h>
#include <platform/appkit/view.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QVESegmentedControl : public appkit::View<QWidget>, public QVEObservableControl {
    Q_OBJECT
public:
    static constexpr QSizeF DefaultSegmentSize{32, 22};
    static constexpr double SeperatorWidth = 2;
    static constexpr double CornerRadius = 2;
    static constexpr QSizeF TextPadding{8, 4};

    explicit QVESegmentedControl(QWidget* parent = nullptr);
    // One titled segment per label; an empty list gives one unsized segment.
    explicit QVESegmentedControl(const QStringList& labels, QWidget* parent = nullptr);

    int segmentCount() const { return segmentCount_; }
    // Segments nobody sized get the default size; a negative count is taken as 0.
    void setSegmentCount(int count);
    void setImage(std::shared_ptr<appkit::Image> image, int segment);
    // Stores the title and sizes the segment to it (at least the default size).
    void setText(const QString& text, int segment);
    void setWidth(double width, int segment);
    void setSize(const QSizeF& size, int segment);
    QSizeF segmentSize(int segment) const { return segmentSizes_.value(segment, QSizeF(-1, -1)); }
    QString text(int segment) const { return segmentTexts_.value(segment).text; }
    // The colour the segment's title is drawn in now.
    QColor textColorOfSegment(int segment) const { return segmentTexts_.value(segment).color; }

    int selectedSegment() const { return selectedSegment_; }
    void setSelectedSegment(int segment);
    int highlightedSegment() const { return highlightedSegment_; }

    // Stored only: the next redraw (or title recolouring) uses them.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& c) { backgroundColor_ = c; }
    QColor selectedColor() const { return selectedColor_; }
    void setSelectedColor(const QColor& c) { selectedColor_ = c; }
    QColor highlightColor() const { return highlightColor_; }
    void setHighlightColor(const QColor& c) { highlightColor_ = c; }
    QColor seperatorColor() const { return seperatorColor_; }
    void setSeperatorColor(const QColor& c) { seperatorColor_ = c; }
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& c) { textColor_ = c; }
    QColor selectedTextColor() const { return selectedTextColor_; }
    void setSelectedTextColor(const QColor& c) { selectedTextColor_ = c; }
    QColor highlightTextColor() const { return highlightTextColor_; }
    void setHighlightTextColor(const QColor& c) { highlightTextColor_ = c; }
    // None draws images untinted while enabled.
    std::optional<QColor> imageColor() const { return imageColor_; }
    void setImageColor(std::optional<QColor> c) { imageColor_ = std::move(c); }

    // In the control's own coordinates (y up): one rectangle per segment, one per
    // boundary between neighbours.
    QList<QRectF> segmentFrames() const;
    QList<QRectF> seperatorFrames() const;
    // The segment whose run of x holds the point: -1 outside the bounds or left of the
    // first segment; past the last segment (or above, below) x alone decides.
    int segmentAtPosition(const QPointF& point) const;
    QSizeF intrinsicContentSize() const override;
    QSize sizeHint() const override;

    // With a target set, a changed selection is sent there; without, to the observer.
    appkit::TargetAction& targetAction() { return targetAction_; }
    bool sendAction();

    // The selected segment's title; none without a selection or title.
    QVariant standardizedValue() const override;
    // Selects the segment with that title, or none; a value that is not a string is ignored.
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }

    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseMoved(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;
    void mouseUp(const appkit::MouseEvent& event);

protected:
    void multipleValuesChanged() override {}
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Title {
        QString text;
        QColor color;
    };
    struct Frames {
        QList<QRectF> segments;
        QList<QRectF> seperators;
    };
    void writeSize(int segment, const QSizeF& size);
    void setHighlightedSegment(int segment);
    void updateTextColors();
    const Frames& frames() const;

    int segmentCount_ = 1;
    QMap<int, std::shared_ptr<appkit::Image>> segmentImages_;
    QMap<int, Title> segmentTexts_;
    QHash<int, QSizeF> segmentSizes_;
    mutable std::optional<Frames> cachedFrames_;
    int selectedSegment_ = -1;
    int highlightedSegment_ = -1;
    QColor backgroundColor_, selectedColor_, highlightColor_, seperatorColor_;
    QColor textColor_, selectedTextColor_, highlightTextColor_;
    std::optional<QColor> imageColor_;
    appkit::TargetAction targetAction_;
};
