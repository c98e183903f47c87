#pragma once

// The depth viewer of the parallax control: the layer's thumbnail with one handle per
// parallax depth (point, line, plane), each in its depth's synced colour. Where handles
// overlap the point handle is on top, then the line handle.

#include <editor/inspector/QVEImageControl.h>

class QVEParallaxAnchorControl : public QVEImageControl {
    Q_OBJECT
public:
    explicit QVEParallaxAnchorControl(QWidget* parent = nullptr);

    QVEImageControlHandle* parallax1DHandle() const { return point_; }
    QVEImageControlHandle* parallax2DHandle() const { return line_; }
    QVEImageControlHandle* parallax3DHandle() const { return plane_; }

private:
    QVEImageControlHandle* point_;
    QVEImageControlHandle* line_;
    QVEImageControlHandle* plane_;
};
