#pragma once

// The faint inner shadow of the kit's flat buttons: inside the body, the shadow of its
// outline grown about the vertical centre line and moved up by a point.

#include <platform/graphics/path.h>
#include <platform/appkit/painter.h>

#include <QColor>

// Strokes body scaled by scale about x = width / 2 (y' = scale (y - 1)) in colour with
// the theme's inner shadow, clipped to body.
void strokeInnerShadow(appkit::Painter& p, const graphics::Path& body, double width, double scale, const QColor& color);
