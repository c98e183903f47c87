#pragma once

// Image additions: recolouring in place, and the image types an author may import.

#include <platform/appkit/image.h>

#include <QColor>
#include <QStringList>

// Recolours the image itself (a shared named image changes for every user of the
// name): opaque pixels take the colour, transparent ones stay transparent, partly
// transparent ones mix it in by their alpha.
void tintWithColor(appkit::Image& image, const QColor& color);

// The type identifiers of the images the editor reads, in the platform's order, less
// portable documents, encapsulated PostScript and Photoshop images.
QStringList importableImageTypes();
// The type identifiers of every image format Qt reads here.
QStringList imageTypes();

// A new image of that size (at the image's pixel density): the image drawn over the
// whole area, then filled with the colour source-atop, so only its shape takes the
// colour. Empty when the image is.
std::shared_ptr<appkit::Image> recoloredImage(const appkit::Image& image, const QSizeF& size, const QColor& color);
