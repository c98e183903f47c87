#pragma once

// The row behind a trigger in a topic outline: its background, and a band of the row
// colour along its bottom edge, rowHeight high; a taller row keeps the background above
// the band, which sets the trigger apart from the lines above it.

#include <QColor>
#include <QWidget>

#include <optional>

class QVEDiscourseTopicTriggerTableCellView;

class QVEDiscourseTopicTriggerTableRowView : public QWidget {
    Q_OBJECT
public:
    explicit QVEDiscourseTopicTriggerTableRowView(QWidget* parent = nullptr);

    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color) {
        background_ = color;
        update();
    }
    std::optional<QColor> rowColor() const { return rowColor_; }
    void setRowColor(std::optional<QColor> color) {
        rowColor_ = color;
        update();
    }
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    // The part of the row the band covers, clipped to the row.
    QRect bandRect() const;

    QVEDiscourseTopicTriggerTableCellView* cell() const { return cell_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor background_;
    std::optional<QColor> rowColor_;
    double rowHeight_ = 20;
    QVEDiscourseTopicTriggerTableCellView* cell_;
};
