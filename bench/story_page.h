#pragma once

// A bundle holding one story page of image layers, each with a picture of its own,
// for the benchmarks that open pages.

#include <platform/foundation/archiver.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>

namespace benchstory {

constexpr int kPicture = 256;

// Benchmarks keep fixtures that hold a GL context until exit and never destroy them;
// their folders lie in this one, which goes at exit.
inline const QTemporaryDir& scratchRoot() {
    static const QTemporaryDir root;
    return root;
}

// A bundle holding a page of `layers` image layers, each with a picture of its own.
struct Story {
    QTemporaryDir dir{scratchRoot().filePath(QStringLiteral("story-XXXXXX"))};
    QString document;
    QStringList pictures;

    explicit Story(int layers) {
        QDir(dir.path()).mkpath(QStringLiteral("Assets"));
        auto scene = std::make_shared<QFNSceneModel>();
        QFNModelSet submodels;
        for (int i = 0; i < layers; ++i) {
            const QString name = QStringLiteral("picture%1").arg(i);
            QImage image(kPicture, kPicture, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor::fromHsv((i * 37) % 360, 200, 230, 230));
            painter.drawEllipse(QRectF(8 + i % 7, 8, kPicture - 16 - i % 7, kPicture - 16));
            painter.end();
            const QString path = QDir(dir.path()).filePath(QStringLiteral("Assets/%1.png").arg(name));
            image.save(path);
            pictures.append(path);
            auto layer = std::make_shared<QFNSceneLayerModel>();
            layer->setName(name);
            layer->setLinkedType(QFNLinkedTypeImage);
            layer->setLinkedName(name);
            layer->setScaledLocation(QPointF(-400 + (i % 10) * 90, -300 + (i / 10 % 8) * 80));
            layer->setPointDepth(QFNParallaxDepthMake(0, 0, 0.1 * (i % 5)));
            layer->setPointDepthActive(true);
            submodels.append(layer);
        }
        scene->setSubmodels(submodels);
        document = QDir(dir.path()).filePath(QStringLiteral("Assets/page.aro"));
        foundation::KeyedArchiver::archiveRootObject(foundation::boxObject(scene), document);
    }
};

} // namespace benchstory
