#pragma once

// A layer node for hit tests and drags, shared by the runtime's and the page's suites.

#include <library/runtime/QFNNode.h>
#include <library/runtime/QFNTexture.h>

#include <QImage>
#include <QPainter>

// An interactable w x h red layer with an alpha mask; its left half transparent when halfClear.
inline QFNNodeRef redLayer(int w, int h, bool halfClear = false) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    if (halfClear) {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(0, 0, w / 2, h, Qt::transparent);
    }
    auto node = QFNNode::node();
    node->updateTextureWithTexture(QFNTexture::textureWithImage(image));
    node->setUsesAlphaTesting(true);
    node->setInteractable(true);
    return node;
}
