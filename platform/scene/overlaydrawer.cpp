/*
 * Adds an overlay scene to a draw list as blended quads and issues no draw calls itself. The
 * background, where there is one, goes first, and the nodes follow in the order the scene gives.
 * Each quad takes a sprite program and, for images and frames, a texture from the shared
 * resources, along with pixel bounds and uniforms. A quad whose texture or program cannot be had
 * is left out.
 */
#include <platform/scene/drawlist_p.h>
#include <platform/scene/glresources_p.h>
#include <platform/scene/overlay.h>
#include <platform/scene/overlaydrawer_p.h>

#include <QMatrix4x4>

namespace scene::gl {

namespace {
// Scales the colour by its own alpha times the given one, as premultiplied blending needs: red at
// alpha 0.5 with a node alpha of 0.5 comes out as (0.25, 0, 0, 0.25).
QVector4D premultipliedColor(const QColor& c, double alpha) {
    float a = float(c.alphaF() * alpha);
    return {float(c.redF()) * a, float(c.greenF()) * a, float(c.blueF()) * a, a};
}
} // namespace

void OverlayDrawer::collect(OverlayScene& overlay, Resources& resources, const QSizeF& viewSize, const QSize& pixelSize,
                            DrawList& list) {
    overlay.setViewSize(viewSize);
    const QSizeF s = overlay.size().isEmpty() ? viewSize : overlay.size();
    if (s.isEmpty() || overlay.isHidden()) return;
    const QPointF anchor = overlay.anchorPoint();
    // Scene space -> clip space.
    QMatrix4x4 projection;
    // The anchor says where in the view the scene's origin lies: (0.5, 0.5) moves nothing and
    // keeps it in the centre, while (0, 0) moves it to clip (-1, -1), the bottom-left corner.
    projection.translate(float(anchor.x() * 2 - 1), float(anchor.y() * 2 - 1));
    projection.scale(float(2.0 / s.width()), float(2.0 / s.height()));

    const std::vector<OverlayScene::Ordered> order = overlay.drawOrder();
    auto addQuad = [&](const SpriteProgram& p, GLuint texture, const QMatrix4x4& transform, const QRectF& rect,
                       const QVector4D& color, const QVector4D& map) {
        list.begin(p.id, texture, DrawList::Blend, DrawList::bounds(transform, rect, pixelSize));
        list.uniform(p.transform, transform);
        const float r[4] = {float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height())};
        list.uniform(p.rect, 4, r);
        const float c[4] = {color.x(), color.y(), color.z(), color.w()};
        list.uniform(p.color, 4, c);
        const float m[4] = {map.x(), map.y(), map.z(), map.w()};
        list.uniform(p.map, 4, m);
        list.uniformInt(p.texture, 0);
    };
    if (const auto background = overlay.backgroundColor()) {
        const SpriteProgram& p = resources.spriteProgram(false);
        if (p.id)
            addQuad(p, 0, projection, QRectF(-anchor.x() * s.width(), -anchor.y() * s.height(), s.width(), s.height()),
                    premultipliedColor(*background, 1.0), {});
    }
    for (const OverlayScene::Ordered& o : order) {
        if (o.alpha <= 0) continue;
        OverlayNode::DrawItem item;
        if (!o.node->drawItem(item)) continue;
        GLuint texture = 0;
        uint64_t serial = 0;
        QVector4D map(1, 1, 0, 0);
        if (item.texture) {
            texture = resources.texture(*item.texture);
            const QRectF r = item.texture->textureRect();
            // Width and height are the scale, x and a turned y the offset: a rectangle at y 0 with
            // height 0.25 gets the y offset 1 - 0 - 0.25 = 0.75.
            map = QVector4D(float(r.width()), float(r.height()), float(r.x()), float(1.0 - r.y() - r.height()));
            serial = uint64_t(item.texture->filteringMode());
            if (!texture) continue;
        } else if (item.frames) {
            texture = resources.frameTexture(item.frames, &serial);
            if (!texture) continue;
        }
        const SpriteProgram& p = resources.spriteProgram(texture != 0);
        if (!p.id) continue;
        addQuad(p, texture, projection * QMatrix4x4(o.node->sceneTransform()), item.rect,
                premultipliedColor(item.color, o.alpha), map);
        if (texture) {
            // The words name the pixels: the texture's family stays alive while they are compared.
            list.tag(serial);
            if (item.texture)
                list.hold(item.texture->data());
            else
                list.hold(item.frames);
        }
    }
}

} // namespace scene::gl
