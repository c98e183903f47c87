// Draws the pictures of the player's resource bundles: the mascot's flight and
// wave sheets, the prompt indicator and the loading screen's mask tile. Run it
// after changing a picture:
//
//     quillon-resource-pictures <source>/resources
//
// It writes BaseResources-iOS.bundle/loading-mask.png and, in QFNResources-iOS.bundle,
// prompt-indicator.png, ui-chaperone-marmot-flight.png and ui-chaperone-marmot-wave.png.
// The editor's default interface pictures (page buttons, home button, loading image)
// go to editor/images, one file per device suffix, and the app template's loading
// screens and reading panel to app-template/Supporting Files: they are the sample
// story's own interface pictures, so an exported story looks like the sample bundle.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <numbers>

#include "../samplestory/art.h"

namespace {

constexpr int kTile = 128;

const QColor kFur(176, 122, 74);
const QColor kFurDark(120, 78, 44);
const QColor kBelly(238, 212, 170);
const QColor kInk(48, 32, 24);
const QColor kCheek(236, 140, 120);
const QColor kScarf(70, 140, 210);

struct Pose {
    QPointF centre{64, 70}; // body centre in the tile
    double scale = 1.0;
    double tilt = 0;     // degrees, the whole body
    double leftArm = 20; // degrees from hanging down, outwards
    double rightArm = 20;
    bool eyesClosed = false;
    double scarfWave = 0; // -1..1, the scarf's trailing end
    bool mouthOpen = false;
};

void limb(QPainter& p, QPointF shoulder, double angle, double length, double width) {
    p.save();
    p.translate(shoulder);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(kFurDark);
    p.drawRoundedRect(QRectF(-width / 2, 0, width, length), width / 2, width / 2);
    p.setBrush(kFur);
    p.drawEllipse(QPointF(0, length), width * 0.65, width * 0.6);
    p.restore();
}

// The mascot: a round, friendly marmot in a blue scarf.
void marmot(QPainter& p, const Pose& pose) {
    p.save();
    p.translate(pose.centre);
    p.scale(pose.scale, pose.scale);
    p.rotate(pose.tilt);
    p.setRenderHint(QPainter::Antialiasing);

    // Arms behind the body.
    limb(p, QPointF(-26, -4), 180 - 90 + pose.leftArm - 90, 24, 11);
    limb(p, QPointF(26, -4), -(pose.rightArm), 24, 11);

    // Feet.
    p.setPen(Qt::NoPen);
    p.setBrush(kFurDark);
    p.drawEllipse(QPointF(-14, 40), 11, 6);
    p.drawEllipse(QPointF(14, 40), 11, 6);

    // Body and belly.
    QRadialGradient body(QPointF(-8, -10), 52);
    body.setColorAt(0, kFur.lighter(115));
    body.setColorAt(1, kFur.darker(110));
    p.setBrush(body);
    p.setPen(QPen(kFurDark, 2));
    p.drawEllipse(QPointF(0, 8), 30, 34);
    p.setPen(Qt::NoPen);
    p.setBrush(kBelly);
    p.drawEllipse(QPointF(0, 16), 18, 22);

    // Scarf with a trailing end.
    p.setBrush(kScarf);
    p.drawRoundedRect(QRectF(-24, -20, 48, 9), 4, 4);
    QPainterPath end;
    end.moveTo(14, -14);
    end.cubicTo(24, -6, 30 + 8 * pose.scarfWave, 2, 36 + 6 * pose.scarfWave, 10 + 8 * pose.scarfWave);
    end.lineTo(28 + 6 * pose.scarfWave, 14 + 6 * pose.scarfWave);
    end.cubicTo(22, 4, 16, -2, 8, -12);
    end.closeSubpath();
    p.drawPath(end);

    // Head: ears, face, muzzle.
    p.setBrush(kFurDark);
    p.drawEllipse(QPointF(-19, -50), 8, 8);
    p.drawEllipse(QPointF(19, -50), 8, 8);
    p.setBrush(kCheek);
    p.drawEllipse(QPointF(-19, -50), 4, 4);
    p.drawEllipse(QPointF(19, -50), 4, 4);
    QRadialGradient head(QPointF(-6, -44), 36);
    head.setColorAt(0, kFur.lighter(118));
    head.setColorAt(1, kFur);
    p.setBrush(head);
    p.setPen(QPen(kFurDark, 2));
    p.drawEllipse(QPointF(0, -36), 26, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(kBelly);
    p.drawEllipse(QPointF(0, -28), 13, 9);

    // Eyes, nose, mouth, cheeks.
    p.setBrush(kInk);
    if (pose.eyesClosed) {
        p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(-15, -45, 9, 7), 0, 180 * 16);
        p.drawArc(QRectF(6, -45, 9, 7), 0, 180 * 16);
        p.setPen(Qt::NoPen);
    } else {
        p.drawEllipse(QPointF(-10, -41), 3.6, 4.4);
        p.drawEllipse(QPointF(10, -41), 3.6, 4.4);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(-9, -42.5), 1.3, 1.3);
        p.drawEllipse(QPointF(11, -42.5), 1.3, 1.3);
    }
    p.setBrush(kInk);
    p.drawEllipse(QPointF(0, -32), 4, 3);
    p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    if (pose.mouthOpen) {
        p.setBrush(QColor(190, 70, 70));
        p.drawChord(QRectF(-6, -30, 12, 9), 180 * 16, 180 * 16);
    } else {
        p.drawArc(QRectF(-6, -31, 6, 6), 180 * 16, 180 * 16);
        p.drawArc(QRectF(0, -31, 6, 6), 180 * 16, 180 * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kCheek.red(), kCheek.green(), kCheek.blue(), 120));
    p.drawEllipse(QPointF(-17, -31), 4.5, 3);
    p.drawEllipse(QPointF(17, -31), 4.5, 3);
    p.restore();
}

// Little speed lines behind a flying mascot.
void trail(QPainter& p, QPointF from, double length, int alpha) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, alpha), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const QPointF start = from + QPointF(i * 6, -16 + i * 16);
        p.drawLine(start, start + QPointF(length, -length * 0.6));
    }
    p.restore();
}

QImage sheet(int tiles, int columns, int rows, const std::function<void(QPainter&, int)>& draw) {
    QImage image(columns * kTile, rows * kTile, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (int t = 0; t < tiles; ++t) {
        p.save();
        p.translate((t % columns) * kTile, (t / columns) * kTile);
        p.setClipRect(QRect(0, 0, kTile, kTile));
        draw(p, t);
        p.restore();
    }
    return image;
}

// Ten frames: the mascot swoops in from the top right and lands, waving once.
QImage flight() {
    return sheet(10, 5, 2, [](QPainter& p, int t) {
        const double f = t / 9.0;
        const double ease = 1 - std::pow(1 - std::min(1.0, f * 1.25), 3);
        Pose pose;
        pose.centre = QPointF(64 + (1 - ease) * 70, 70 - (1 - ease) * 70 + std::sin(f * std::numbers::pi) * -6);
        pose.scale = 0.55 + 0.45 * ease;
        pose.tilt = (1 - ease) * -28;
        pose.leftArm = 110 + 40 * std::sin(t * 1.7);
        pose.rightArm = 110 - 40 * std::sin(t * 1.7);
        pose.scarfWave = std::sin(t * 1.3);
        if (t >= 8) {
            pose.leftArm = 20;
            pose.rightArm = t == 8 ? 150 : 30;
            pose.mouthOpen = t == 8;
        }
        if (t < 7) trail(p, pose.centre + QPointF(22 * pose.scale, 10), 14 * (1 - ease) + 4, int(200 * (1 - ease)));
        marmot(p, pose);
    });
}

// Eight frames: a friendly wave, with a blink in the middle.
QImage wave() {
    return sheet(8, 3, 3, [](QPainter& p, int t) {
        Pose pose;
        const double swing = std::sin(t / 8.0 * 2 * std::numbers::pi * 2);
        pose.rightArm = 140 + 25 * swing;
        pose.leftArm = 20;
        pose.tilt = 3 * swing;
        pose.scarfWave = swing * 0.5;
        pose.eyesClosed = t == 4;
        pose.mouthOpen = t % 4 == 1;
        marmot(p, pose);
    });
}

// A soft ring with a bright core: where the reader should put a finger.
QImage indicator(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size / 2.0, size / 2.0);
    QRadialGradient glow(c, size / 2.0);
    glow.setColorAt(0, QColor(255, 255, 255, 230));
    glow.setColorAt(0.45, QColor(255, 255, 255, 170));
    glow.setColorAt(0.62, QColor(255, 236, 150, 120));
    glow.setColorAt(1, QColor(255, 236, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, size / 2.0, size / 2.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 240), size / 16.0));
    p.drawEllipse(c, size * 0.34, size * 0.34);
    return image;
}

// A rounded flower shape, opaque in the middle and soft at its edge: the mask that
// reveals a loading screen's artwork as it turns and grows.
QImage loadingMask(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size / 2.0, size / 2.0);
    QPainterPath petals;
    const int points = 7;
    for (int i = 0; i <= 720; ++i) {
        const double a = i / 720.0 * 2 * std::numbers::pi;
        const double r = size * (0.36 + 0.08 * std::cos(points * a));
        const QPointF q = c + QPointF(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            petals.moveTo(q);
        else
            petals.lineTo(q);
    }
    QRadialGradient fill(c, size * 0.46);
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(0.75, Qt::white);
    fill.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(petals);
    return image;
}

bool save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.save(path)) return true;
    QTextStream(stderr) << "could not write " << path << "\n";
    return false;
}

// Each picture at one and at two pixels per point, under the device suffixes the
// editor looks its images up by.
bool editorImage(const QDir& folder, const QString& name, const std::function<QImage(int scale)>& draw) {
    const QImage plain = draw(1), retina = draw(2);
    bool ok = save(plain, folder.filePath(name + "~ipad.png"));
    ok = save(retina, folder.filePath(name + "@2x~ipad.png")) && ok;
    return save(retina, folder.filePath(name + "@2x~iphone.png")) && ok;
}

bool editorImages(const QDir& root) {
    const QDir images(root.filePath("editor/images"));
    const auto back = [](int scale) { return art::arrowButton(96 * scale, false); };
    const auto next = [](int scale) { return art::arrowButton(96 * scale, true); };
    const auto home = [](int scale) { return art::homeButton(80 * scale, false); };
    const auto loading = [](int scale) { return art::loadingImage(QSize(320, 260) * scale); };
    bool ok = true;
    // The default button style, and the built-in interface elements' own defaults.
    for (const auto& [name, draw] :
         std::initializer_list<std::pair<const char*, std::function<QImage(int)>>>{{"minimal-clear-arrow-back", back},
                                                                                   {"minimal-clear-arrow-next", next},
                                                                                   {"minimal-clear-home", home},
                                                                                   {"Back Button", back},
                                                                                   {"Next Button", next},
                                                                                   {"Loading Image", loading}})
        ok = editorImage(images, QString::fromLatin1(name), draw) && ok;
    // Found by name in the app's bundle; the export makes no image set for them.
    const QDir app(root.filePath("app-template/Supporting Files"));
    for (const char* name : {"loading-screen-one", "loading-screen-two"}) {
        ok = save(loading(1), app.filePath(QString::fromLatin1(name) + ".png")) && ok;
        ok = save(loading(2), app.filePath(QString::fromLatin1(name) + "@2x.png")) && ok;
    }
    // The reading interface's built-in panel, as the overview shows and exports it.
    ok = editorImage(images, QStringLiteral("reading-interface-one"),
                     [](int scale) { return art::readingBackground(QSize(780, 150) * scale); }) &&
         ok;
    return save(art::readingBackground(QSize(780, 150)), app.filePath("reading-interface-one.png")) && ok;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: quillon-resource-pictures <resources folder>\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString ours = root.filePath("QFNResources-iOS.bundle");
    bool ok = save(flight(), ours + "/ui-chaperone-marmot-flight.png");
    ok = save(wave(), ours + "/ui-chaperone-marmot-wave.png") && ok;
    ok = save(indicator(96), ours + "/prompt-indicator.png") && ok;
    ok = save(indicator(192), ours + "/prompt-indicator@2x.png") && ok;
    ok = save(loadingMask(256), root.filePath("BaseResources-iOS.bundle/loading-mask.png")) && ok;
    ok = editorImages(root) && ok;
    return ok ? 0 : 1;
}
