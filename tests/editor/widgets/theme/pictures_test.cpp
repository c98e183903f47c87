// Every picture a kit view names is drawn by the kit itself: nothing outside it (the
// gallery, a test, a resource folder) has to register one first.

#include <platform/appkit/image.h>
#include <editor/widgets/customdrawn/QVECurveEditor.h>
#include <editor/widgets/theme/ButtonImages.h>
#include <editor/widgets/theme/ListImages.h>

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

bool hasInk(const appkit::Image& image) {
    const QImage& pixels = image.pixels();
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (pixels.pixelColor(x, y).alpha() > 128) return true;
    return false;
}

// The picture names the kit's sources spell out.
QSet<QString> namesInTheKitsSources() {
    static const QRegularExpression picture(
        QString::fromLatin1(R"re("((?:QVE\w*(?:Icon|Template|Arrow))|LetsGo\w*)")re"));
    QSet<QString> names;
    QDirIterator it(QStringLiteral(QUILLON_SOURCE_DIR "/editor/widgets"),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const auto& m : picture.globalMatch(text)) names << m.captured(1);
    }
    return names;
}

TEST(KitPictures, EveryNameTheKitUsesResolvesToAPictureOfItsOwn) {
    appkit::Image::resetCatalogue();
    const QStringList drawn = button_images::names() + list_images::names();
    for (const QString& name : drawn) {
        auto picture = button_images::named(name);
        if (!picture) picture = list_images::named(name);
        ASSERT_NE(picture, nullptr) << name.toStdString();
        EXPECT_TRUE(hasInk(*picture)) << name.toStdString();
        EXPECT_EQ(appkit::Image::named(name), picture) << "shared under its name: " << name.toStdString();
    }
    // The curve editor draws its presets' pictures from their curves when it is made.
    QVECurveEditor editor;
    const QSet<QString> known(drawn.begin(), drawn.end());
    const QSet<QString> used = namesInTheKitsSources();
    EXPECT_GT(used.size(), 20) << "the scan found the kit's sources";
    for (const QString& name : used)
        EXPECT_TRUE(known.contains(name) || appkit::Image::named(name)) << name.toStdString() << " resolves to nothing";
}

} // namespace
