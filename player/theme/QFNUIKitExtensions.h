#pragma once

// Conveniences the player adds to its view toolkit: smooth curves through points,
// the brand colours and hexadecimal colours, whether the device affords blur, fonts
// from the library's resources and the line-height rule, image makers, the styled
// label, the input messages every responder accepts, and view helpers.

#include <platform/foundation/device.h>
#include <platform/foundation/values.h>
#include <platform/graphics/color.h>
#include <platform/graphics/image.h>
#include <platform/graphics/path.h>
#include <platform/graphics/text.h>
#include <platform/ui/imageview.h>
#include <platform/ui/label.h>

#include <QFont>
#include <QPointF>
#include <QVariantList>

#include <optional>
#include <vector>

class QFNCursor;

struct QFNBezierPathExtensions {
    // A centripetal Catmull-Rom curve through the points; with endsAsControls the
    // first and last points are doubled so the curve runs from the first to the last.
    // None for fewer than 4 points (after the doubling).
    static std::optional<graphics::Path> bezierPathWithPoints(const std::vector<QPointF>& points, bool endsAsControls);
    static std::optional<graphics::Path> bezierPathWithPoints(const std::vector<QPointF>& points);
};

struct QFNColorExtensions {
    static graphics::Color quillonblueColor();
    static graphics::Color corvalePurpleColor();
    static graphics::Color tovanRedColor();
    static graphics::Color merielGreenColor();
    // Bits 16-23 red, 8-15 green, 0-7 blue; the top byte is ignored.
    static graphics::Color colorWithHex(uint32_t hex, double alpha);
    // Read as the platform's scanner reads a hexadecimal number; no number gives black.
    static graphics::Color colorWithHexString(const QString& text, double alpha);
    static graphics::Color randomColorWithAlpha(double alpha);
    static graphics::Color randomSolidColor() { return randomColorWithAlpha(1); }
};

struct QFNDeviceExtensions {
    // System major version 8 or later, transparency not reduced, and a model that blurs.
    static bool canBlur(const foundation::DeviceProfile& profile);
    static bool canBlur() { return canBlur(foundation::Device::current()); }
    static int osMajorVersion(const foundation::DeviceProfile& profile);
    static bool blurSupported(const QString& machineModel);
    static QString platform() { return foundation::Device::current().machineModel; }
};

struct QFNFontExtensions {
    // The system's font of that name, else one loaded from "<name>.otf" in the library's
    // resource bundle; none when neither has it.
    static std::optional<QFont> customFontWithName(const QString& name, double size);
    // size x (phi - k x (1 - width / (size x phi)^2)), rounded half away from zero.
    static double lineHeightForWidth(double width, double fontSize);
};

struct QFNImageMakers {
    static graphics::Image imageWithColor(const graphics::Color& color, const QSizeF& size);
    static graphics::Image imageWithColor(const graphics::Color& color, double radius);
    static graphics::Image imageWithColor(const graphics::Color& color, const graphics::Image& mask,
                                          const graphics::Image& base);
    static graphics::Image imageWithImage(const graphics::Image& image, const graphics::Image& mask);
    static graphics::Image blendGrayscaleImage(const graphics::Image& image, const graphics::Color& color,
                                               double alpha);
    static graphics::Image blendColorImage(const graphics::Image& image, const graphics::Color& color, double alpha);
    static graphics::Image fillWhiteAreaOfImage(const graphics::Image& image, const graphics::Color& color);
    static graphics::Image radialGradientWithRadius(double radius, const QVariantList& colors);
    // colors: QColor or graphics::Color values; others are skipped.
    static graphics::Image radialGradientInSize(const QSizeF& size, const QVariantList& colors,
                                                const std::vector<double>& locations = {});
    static graphics::Image resizeImage(const graphics::Image& image, double sx, double sy);
    // Rows of 0/1 from the alpha grid (threshold, step 1), framed by margin cells
    // (margin 1 when inverted); inverted flips every entry. Empty for no grid.
    static std::vector<std::vector<int>> booleanArrayWithThreshold(const graphics::Image& image, double threshold,
                                                                   int margin, bool inverted);
    static QByteArray bitmapData(const graphics::Image& image) { return image.bitmapData(); }
};

struct QFNLabelExtensions {
    static std::shared_ptr<ui::Label> labelWithPreferredMaxLayoutWidth(
        double width, int numberOfLines, double fontSize, const QFont& font, const graphics::Color& color,
        int underlineStyle, double kerningUnits, graphics::LineBreakMode lineBreakMode, const QString& text,
        foundation::Range highlightedRange = {}, const graphics::Color& highlightColor = {});
    static double effectiveLineHeight(const ui::Label& label);
    static qint64 effectiveLineIndexWithRange(const ui::Label& label, foundation::Range range);
    static qint64 lineIndexOfTextLabelComponentWithRange(const ui::Label& label, foundation::Range range,
                                                         double lineHeight);
};

// The player's input messages; responders that do not care inherit these empty ones.
class QFNInputResponder {
public:
    virtual ~QFNInputResponder() = default;
    virtual void inputBeganAtWindowPoint(const QPointF& point, const ui::Touches& event) {
        (void)point;
        (void)event;
    }
    virtual void inputMovedAtWindowPoint(const QPointF& point, const ui::Touches& event) {
        (void)point;
        (void)event;
    }
    virtual void inputEndedAtWindowPoint(const QPointF& point, const ui::Touches& event) {
        (void)point;
        (void)event;
    }
    virtual void inputCancelledAtWindowPoint(const QPointF& point, const ui::Touches& event) {
        (void)point;
        (void)event;
    }
    virtual void cursorInputBegan(QFNCursor* cursor) { (void)cursor; }
    virtual void cursorInputMoved(QFNCursor* cursor) { (void)cursor; }
    virtual void cursorInputEnded(QFNCursor* cursor) { (void)cursor; }
    virtual void pauseButtonPressed() {}
};

struct QFNViewExtensions {
    // The frame's origin as it would be without a transform.
    static QPointF defaultOrigin(const ui::View& view);
    static void setDefaultOrigin(ui::View& view, const QPointF& origin);
    // Changes the anchor, leaving the view where it is.
    static void setAnchorPoint(ui::View& view, const QPointF& anchor) { view.setAnchorPointInPlace(anchor); }
    // Null when the view has no area.
    static QImage snapshot(const ui::View& view);
};
