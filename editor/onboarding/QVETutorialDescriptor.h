#pragma once

// One step of a coach-mark tour: a message and the view the light falls on.

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QVETutorialDescriptor {
public:
    QVETutorialDescriptor(const QString& message, QWidget* focus) : message_(message), focus_(focus) {}

    // The inner light radius as a multiple of the focus view's width.
    double radiusMultiplier() const { return radiusMultiplier_; }
    void setRadiusMultiplier(double multiplier) { radiusMultiplier_ = multiplier; }
    // In points; wins over the multiplier when set.
    std::optional<double> innerRadius() const { return innerRadius_; }
    void setInnerRadius(std::optional<double> radius) { innerRadius_ = radius; }
    QString message() const { return message_; }
    void setMessage(const QString& message) { message_ = message; }
    QWidget* focus() const { return focus_; }
    void setFocus(QWidget* focus) { focus_ = focus; }
    // Added to the light's centre, in points (y up).
    std::optional<QPointF> offset() const { return offset_; }
    void setOffset(std::optional<QPointF> offset) { offset_ = offset; }
    // Moves the light's centre by this fraction of the focus view's width and height (y up).
    QPointF offsetMultiplier() const { return offsetMultiplier_; }
    void setOffsetMultiplier(const QPointF& multiplier) { offsetMultiplier_ = multiplier; }

private:
    double radiusMultiplier_ = 1.1;
    std::optional<double> innerRadius_;
    QString message_;
    QPointer<QWidget> focus_;
    std::optional<QPointF> offset_;
    QPointF offsetMultiplier_;
};
