#pragma once

// The panel's vertical scroll view: its document is the stack, kept as wide as the
// view so the scroller floats over the content; no horizontal scrolling.

#include <QScrollArea>

class QVEControlStackView;

class QVEScrollingContainer : public QScrollArea {
    Q_OBJECT
public:
    explicit QVEScrollingContainer(QWidget* parent = nullptr);

    QVEControlStackView* stack() const;
    // The old stack is deleted.
    void setStack(QVEControlStackView* stack);
    // Lays the stack out for the visible width.
    void tile();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
