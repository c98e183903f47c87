/*
 * Hands out the panel's icons by name: two are drawn here and other names are passed to
 * button_images. The first successful drawing is registered with appkit::Image, so later calls
 * find it there, and the caller gets a resized copy.
 */
#include <platform/graphics/path.h>
#include <platform/appkit/painter.h>
#include <editor/panel/PanelImages.h>
#include <editor/widgets/theme/ButtonImages.h>

namespace panel_images {

namespace {

// A plus in a ring, white for tinting.
std::shared_ptr<appkit::Image> addCircle() {
    // The ring's line is 1.5 wide and centred on its path, so it reaches 0.75 beyond 0.75 and
    // 12.25 and fills the 13 points exactly, without being cut off.
    return button_images::draw({13, 13}, [](appkit::Painter& p) {
        graphics::Path ring = graphics::Path::ellipse({0.75, 0.75, 11.5, 11.5});
        ring.setLineWidth(1.5);
        p.strokePath(ring, QColor(Qt::white));
        p.fillRect({6, 3.5, 1.2, 6}, QColor(Qt::white));
        p.fillRect({3.5, 6, 6, 1.2}, QColor(Qt::white));
    });
}

// A folder with its tab.
std::shared_ptr<appkit::Image> folder() {
    return button_images::draw({13, 12}, [](appkit::Painter& p) {
        graphics::Path shape;
        shape.moveTo({0.5, 1.5})
            .lineTo({5, 1.5})
            .lineTo({6.5, 3})
            .lineTo({12.5, 3})
            .lineTo({12.5, 11})
            .lineTo({0.5, 11});
        shape.close();
        p.fillPath(shape, QColor(Qt::white));
    });
}

} // namespace

std::shared_ptr<appkit::Image> named(const QString& name, const QSizeF& size) {
    std::shared_ptr<appkit::Image> shared = appkit::Image::named(name);
    if (!shared) {
        if (name == QLatin1String("QVEAddCircleIcon"))
            shared = addCircle();
        else if (name == QLatin1String("QVEFolderIcon"))
            shared = folder();
        else
            shared = button_images::named(name);
        if (shared) appkit::Image::setNamed(name, shared);
    }
    // A name that nobody can supply gives null, and nothing is registered for it.
    if (!shared) return nullptr;
    // Resizing the shared picture itself would change it for its other users.
    auto sized = shared->copy();
    sized->setSize(size);
    return sized;
}

} // namespace panel_images
