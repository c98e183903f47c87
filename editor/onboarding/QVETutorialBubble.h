#pragma once

// The coach-mark message: a rounded box with an arrow on one side, the text, a picture,
// a close icon and a row of step dots. 250 x 130 points whatever the text.

#include <platform/appkit/image.h>

#include <QLabel>
#include <QList>
#include <QWidget>

#include <memory>

class QVETutorialMessageMarker;

// Which edge carries the arrow: `left` stands right of what it points at.
enum class QVETutorialBubbleArrangement { left = 0, right = 1 };

class QVETutorialBubble : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 250;
    static constexpr int Height = 130;
    static constexpr int ArrowDepth = 14;
    static constexpr int AccentHeight = 4;
    static constexpr int CornerRadius = 15;

    explicit QVETutorialBubble(std::shared_ptr<appkit::Image> image, QWidget* parent = nullptr);

    QLabel* messageField() const { return messageField_; }
    QLabel* imageView() const { return imageView_; }
    QLabel* closeIcon() const { return closeIcon_; }
    QWidget* messageSelectorStack() const { return messageSelectorStack_; }
    // The step dots, left to right; replaces (and deletes) the ones there were.
    QList<QVETutorialMessageMarker*> markers() const { return markers_; }
    void setMarkers(const QList<QVETutorialMessageMarker*>& markers);

    QVETutorialBubbleArrangement arrowConfiguration() const { return arrowConfiguration_; }
    void setArrowConfiguration(QVETutorialBubbleArrangement arrangement);
    // The box beside the arrow, in the bubble's (Qt) coordinates.
    QRect contentFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutParts();

    QLabel* messageField_;
    QLabel* imageView_;
    QLabel* closeIcon_;
    QWidget* messageSelectorStack_;
    QList<QVETutorialMessageMarker*> markers_;
    std::shared_ptr<appkit::Image> image_;
    QVETutorialBubbleArrangement arrowConfiguration_ = QVETutorialBubbleArrangement::left;
};
