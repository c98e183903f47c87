/*
 * Shows a gradient by sizing a plane and passing colours on to the material it carries. The first
 * setSize creates both, so it has to come before any colour is set, as it does in the
 * constructors; later calls resize the same plane and leave its colours alone.
 */
#include <platform/scene/geometry.h>
#include <library/runtime/QFNGradientNode.h>

QFNGradientNode::QFNGradientNode() = default;

QFNGradientNode::QFNGradientNode(const QSizeF& size, const graphics::Color& top, const graphics::Color& bottom) {
    setSize(size);
    setTopColor(top);
    setBottomColor(bottom);
}

QFNGradientNode::QFNGradientNode(const QSizeF& size, const graphics::Color& color) {
    setSize(size);
    setColor(color);
}

void QFNGradientNode::setSize(const QSizeF& size) {
    if (auto p = plane()) {
        p->setWidth(size.width());
        p->setHeight(size.height());
        return;
    }
    auto p = scene::Plane::plane(size.width(), size.height());
    setGeometry(p);
    // gradientMaterial looks for the gradient in the geometry's first material, hence index 0.
    p->insertMaterial(QFNGradientMaterial::material(), 0);
}

QSizeF QFNGradientNode::size() const {
    if (auto p = plane()) return {p->width(), p->height()};
    return {0, 0};
}

QRectF QFNGradientNode::boundingRect() const {
    const QSizeF s = size();
    const foundation::Vector3 p = position();
    // A 100 by 40 node at (10, 20) gives a rectangle that starts at (-40, 0).
    return QRectF(p.x - s.width() / 2, p.y - s.height() / 2, s.width(), s.height());
}

QFNGradientMaterialRef QFNGradientNode::gradientMaterial() const {
    // Also null when the first material is of another type; the colour setters then do nothing.
    return geometry() ? std::dynamic_pointer_cast<QFNGradientMaterial>(geometry()->firstMaterial()) : nullptr;
}

std::optional<graphics::Color> QFNGradientNode::topColor() const {
    if (auto m = gradientMaterial()) return m->topColor();
    return std::nullopt;
}

void QFNGradientNode::setTopColor(const graphics::Color& color) {
    if (auto m = gradientMaterial()) m->setTopColor(color);
}

std::optional<graphics::Color> QFNGradientNode::bottomColor() const {
    if (auto m = gradientMaterial()) return m->bottomColor();
    return std::nullopt;
}

void QFNGradientNode::setBottomColor(const graphics::Color& color) {
    if (auto m = gradientMaterial()) m->setBottomColor(color);
}

void QFNGradientNode::setColor(const graphics::Color& color) {
    setTopColor(color);
    setBottomColor(color);
}
