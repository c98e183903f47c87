#pragma once

// A lock toggle and the control it locks, side by side 8 points apart.

#include <platform/appkit/view.h>

#include <QWidget>

class QVEStackWrapperView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    QVEStackWrapperView(QWidget* lock, QWidget* view, QWidget* parent = nullptr);

    QWidget* lock() const { return lock_; }
    QWidget* view() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* lock_;
    QWidget* view_;
};
