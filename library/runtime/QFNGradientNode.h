#pragma once

// A layer node that shows a vertical gradient (or one flat colour): the page's
// background, sized to the scene. It has no geometry until its first setSize.

#include <platform/graphics/color.h>
#include <library/runtime/QFNGradientMaterial.h>
#include <library/runtime/QFNNode.h>

#include <optional>

class QFNGradientNode;
using QFNGradientNodeRef = std::shared_ptr<QFNGradientNode>;

class QFNGradientNode : public QFNNode {
    Q_OBJECT
public:
    Q_INVOKABLE QFNGradientNode();
    QFNGradientNode(const QSizeF& size, const graphics::Color& top, const graphics::Color& bottom);
    QFNGradientNode(const QSizeF& size, const graphics::Color& color);

    // Resizes the plane, or makes one with a new gradient material.
    void setSize(const QSizeF& size);
    QSizeF size() const override;
    // Centred on the position, ignoring scale and pivot.
    QRectF boundingRect() const override;

    // Without geometry the setters do nothing and the getters answer none.
    std::optional<graphics::Color> topColor() const;
    void setTopColor(const graphics::Color& color);
    std::optional<graphics::Color> bottomColor() const;
    void setBottomColor(const graphics::Color& color);
    void setColor(const graphics::Color& color);

private:
    QFNGradientMaterialRef gradientMaterial() const;
};

FOUNDATION_DECLARE_OBJECT_TYPE(QFNGradientNode)
