#pragma once

// The editor's flat action button: a rounded rectangle in its background colour with a
// faint inner shadow while not pressed, a centred title and an optional 14 x 14 icon.
// An image-only button never shows a title. The title is drawn as last built: a write
// of the title, the font or the text colour rebuilds it.

#include <editor/widgets/buttons/QVERoundedButton.h>
#include <editor/widgets/controls/QVEButton.h>

class QVERoundedRectButton : public QVEButton {
    Q_OBJECT
public:
    using AttributedTitle = QVERoundedButton::AttributedTitle;

    explicit QVERoundedRectButton(QWidget* parent = nullptr);
    QVERoundedRectButton(const QRectF& frame, QWidget* parent);

    // Rebuilds the look; replaces any font by the theme's medium font.
    virtual void setup();

    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    // Read at the next redraw.
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    // Kept for the owner; never drawn.
    const std::shared_ptr<appkit::Image>& alternateImage() const { return alternateImage_; }
    void setAlternateImage(std::shared_ptr<appkit::Image> image) { alternateImage_ = std::move(image); }

    void setTitle(const QString& title) override;
    const AttributedTitle& attributedTitle() const { return attributedTitle_; }

    graphics::Path bodyPath(const QRectF& bounds) const;
    QRectF drawnTitleFrame(const QRectF& frame) const;
    QRectF drawnImageFrame(const QRectF& frame) const;

protected:
    void drawBezel(appkit::Painter& p) override;
    void drawImage(appkit::Painter& p, const QRectF& frame) override;
    void drawTitle(appkit::Painter& p, const QRectF& frame) override;
    QString displayedTitle() const override { return attributedTitle_.text; }
    QFont displayedFont() const override { return attributedTitle_.font; }
    void changeEvent(QEvent* event) override;

private:
    void updateAttributedTitle();

    QColor textColor_;
    QColor backgroundColor_;
    double cornerRadius_ = 5;
    std::shared_ptr<appkit::Image> alternateImage_;
    AttributedTitle attributedTitle_;
};
