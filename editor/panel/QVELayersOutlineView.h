#pragma once

// The Layers outline: while it has no rows it shows a centred prompt to drag a CSV
// file in and a dashed frame; while a drop onto the outline as a whole is proposed the
// prompt reads "Release CSV!" and the frame is solid. What a drop does is the section's.

#include <editor/widgets/lists/QVEOutlineView.h>

#include <QPointer>

class QVELabelTextField;

class QVELayersOutlineView : public QVEOutlineView {
    Q_OBJECT
public:
    // How a proposed drop is shown: none, or the target row highlighted.
    enum DropFeedback { FeedbackNone = -1, FeedbackRegular = 0 };

    explicit QVELayersOutlineView(QWidget* parent = nullptr);

    static inline const QString emptyPrompt = QStringLiteral("Drag CSV file here to start");
    static inline const QString releasePrompt = QStringLiteral("Release CSV!");

    bool isDragging() const { return isDragging_; }
    void setIsDragging(bool dragging);
    QVELabelTextField* messageLabel() const { return messageLabel_; }
    DropFeedback draggingDestinationFeedbackStyle() const { return feedback_; }

    void reloadData() override;
    void updateEmptyMessageVisibility();
    // The proposed drop target: an invalid item is the outline as a whole.
    void setDropItem(const QVariant& item, int childIndex);
    void draggingExited();

    // The empty frame, in the viewport's coordinates: 4 points inside its bounds.
    QRectF emptyFrameRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void placeLabel();

    QVELabelTextField* messageLabel_ = nullptr;
    bool isDragging_ = false;
    DropFeedback feedback_ = FeedbackNone;
};
