#pragma once

// Strokes one path in one colour, with an optional shadow, kept clear of the view's
// edges: the path is moved by its line width and away from a shadow cast left or
// down, so neither the stroke nor the shadow is clipped. The path is shared with the
// caller and moved in place, so a caller holding it sees it moved.

#include <platform/graphics/path.h>
#include <platform/appkit/shadow.h>
#include <platform/appkit/view.h>

#include <QColor>

#include <memory>
#include <optional>

class QVEShapeView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    explicit QVEShapeView(QWidget* parent = nullptr);

    const std::shared_ptr<graphics::Path>& path() const { return path_; }
    void setPath(std::shared_ptr<graphics::Path> path);
    const std::optional<appkit::Shadow>& pathShadow() const { return pathShadow_; }
    void setPathShadow(std::optional<appkit::Shadow> shadow);
    // Invalid means none. Only stored: the next redraw uses it.
    QColor strokeColor() const { return strokeColor_; }
    void setStrokeColor(const QColor& color) { strokeColor_ = color; }

    // The path's bounds grown by its line width on every side, plus the shadow's blur
    // and offset; the origin stays.
    void sizeToFit();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<graphics::Path> path_;
    std::optional<appkit::Shadow> pathShadow_;
    QColor strokeColor_;
};
