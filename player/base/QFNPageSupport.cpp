/*
 * Converts an image for views, where 200 pixels at scale 2 measure 100 points; a null picture is
 * returned as it is.
 */
#include <player/base/QFNPageSupport.h>

QImage qfnViewImage(const graphics::Image& image) {
    QImage picture = image.qimage();
    if (!picture.isNull()) picture.setDevicePixelRatio(image.scale());
    return picture;
}
