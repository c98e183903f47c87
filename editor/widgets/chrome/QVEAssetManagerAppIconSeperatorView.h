#pragma once

// A one-point horizontal line across the middle of what is redrawn, in the secondary
// text colour, on whole pixels.

#include <platform/appkit/view.h>

#include <QWidget>

class QVEAssetManagerAppIconSeperatorView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVEAssetManagerAppIconSeperatorView(QWidget* parent = nullptr) : View(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};
