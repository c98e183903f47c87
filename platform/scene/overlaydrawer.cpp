#include <platform/scene/glresources_p.h>
#include <platform/scene/overlay.h>
#include <platform/scene/overlaydrawer_p.h>

#include <QMatrix4x4>

namespace scene::gl {

namespace {
QVector4D premultipliedColor(const QColor& c, double alpha) {
    float a = float(c.alphaF() * alpha);
    return {float(c.redF()) * a, float(c.greenF()) * a, float(c.blueF()) * a, a};
}
} // namespace

void OverlayDrawer::draw(OverlayScene& overlay, Resources& resources, GLuint quadVao, const QSizeF& viewSize) {
    overlay.setViewSize(viewSize);
    const QSizeF s = overlay.size().isEmpty() ? viewSize : overlay.size();
    if (s.isEmpty() || overlay.isHidden()) return;
    const QPointF anchor = overlay.anchorPoint();
    // Scene space -> clip space.
    QMatrix4x4 projection;
    projection.translate(float(anchor.x() * 2 - 1), float(anchor.y() * 2 - 1));
    projection.scale(float(2.0 / s.width()), float(2.0 / s.height()));

    const std::vector<OverlayScene::Ordered> list = overlay.drawOrder();
    glBindVertexArray(quadVao);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    auto drawQuad = [&](const SpriteProgram& p, const QMatrix4x4& transform, const QRectF& rect, const QVector4D& color,
                        const QVector4D& map) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.transform, 1, GL_FALSE, transform.constData());
        glUniform4f(p.rect, float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height()));
        glUniform4f(p.color, color.x(), color.y(), color.z(), color.w());
        if (p.map >= 0) glUniform4f(p.map, map.x(), map.y(), map.z(), map.w());
        if (p.texture >= 0) glUniform1i(p.texture, 0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    };
    if (const auto background = overlay.backgroundColor()) {
        const SpriteProgram& p = resources.spriteProgram(false);
        if (p.id)
            drawQuad(p, projection, QRectF(-anchor.x() * s.width(), -anchor.y() * s.height(), s.width(), s.height()),
                     premultipliedColor(*background, 1.0), {});
    }
    for (const OverlayScene::Ordered& o : list) {
        if (o.alpha <= 0) continue;
        OverlayNode::DrawItem item;
        if (!o.node->drawItem(item)) continue;
        GLuint texture = 0;
        QVector4D map(1, 1, 0, 0);
        if (item.texture) {
            texture = resources.texture(*item.texture);
            const QRectF r = item.texture->textureRect();
            map = QVector4D(float(r.width()), float(r.height()), float(r.x()), float(1.0 - r.y() - r.height()));
            if (!texture) continue;
        } else if (item.frames) {
            texture = resources.frameTexture(item.frames);
            if (!texture) continue;
        }
        const SpriteProgram& p = resources.spriteProgram(texture != 0);
        if (!p.id) continue;
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        drawQuad(p, projection * QMatrix4x4(o.node->sceneTransform()), item.rect,
                 premultipliedColor(item.color, o.alpha), map);
    }
}

} // namespace scene::gl
