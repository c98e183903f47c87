#pragma once

// An image view by which its window can be dragged.

#include <QLabel>

class QVEWindowMovingImageView : public QLabel {
    Q_OBJECT
public:
    explicit QVEWindowMovingImageView(QWidget* parent = nullptr);
    bool mouseDownCanMoveWindow() const { return true; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
