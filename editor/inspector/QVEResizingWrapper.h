#pragma once

// A flipped view that shrinks around its subviews so a group of controls can be placed
// as one block: the subviews keep their places on screen, the wrapper encloses them.

#include <platform/appkit/view.h>

#include <QWidget>

class QVEResizingWrapper : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVEResizingWrapper(QWidget* parent = nullptr);

    bool isFlipped() const override { return true; }
    virtual void wrapSubviews();
};
