#pragma once

// The asset library tables' header strip: its two upper corners rounded (radius 3),
// filled top to bottom from the bright secondary colour to the dialogue header colour.

#include <platform/appkit/view.h>

#include <QWidget>

class QVEAssetManagerTableHeaderView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVEAssetManagerTableHeaderView(QWidget* parent = nullptr) : View(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};
