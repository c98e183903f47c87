#pragma once

// The editor's capsule push button: a filled (or grey gradient) capsule behind its
// title and an optional 15 x 15 icon, with a drop shadow that goes while the button is
// on. The title is drawn as last built: a write of the title or the text colour
// rebuilds it from the alignment, the colour and the font of that moment.

#include <editor/widgets/controls/QVEButton.h>

#include <QColor>
#include <QFont>

#include <optional>

class QVERoundedButton : public QVEButton {
    Q_OBJECT
public:
    // A title with the look it is drawn in.
    struct AttributedTitle {
        QString text;
        QFont font;
        QColor color;
        Qt::Alignment alignment = Qt::AlignHCenter;
    };

    explicit QVERoundedButton(QWidget* parent = nullptr);
    QVERoundedButton(const QRectF& frame, QWidget* parent);

    // Rebuilds the look, keeping title, alignment, image position, image and font; the
    // constructors run it and running it again is harmless.
    virtual void setup();

    const std::optional<appkit::Shadow>& buttonShadow() const { return buttonShadow_; }
    void setButtonShadow(std::optional<appkit::Shadow> shadow);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    bool toggle() const { return toggle_; }
    void setToggle(bool on) { toggle_ = on; }
    bool hasGradient() const { return hasGradient_; }
    void setHasGradient(bool on) { hasGradient_ = on; }

    void setTitle(const QString& title) override;
    void setState(int state) override;

    const AttributedTitle& attributedTitle() const { return attributedTitle_; }
    void setAttributedTitle(const AttributedTitle& title);

    // The body colours, fixed at creation.
    const QColor& buttonColor() const { return buttonColor_; }
    const QColor& highlightedColor() const { return highlightedColor_; }
    const QColor& downStateColor() const { return downStateColor_; }
    // The colour the body takes in the present state (painted unless hasGradient).
    QColor stateColor() const;

    // Where a title or an image laid out in frame is drawn.
    QRectF drawnTitleFrame(const QRectF& frame) const;
    QRectF drawnImageFrame(const QRectF& frame) const;

protected:
    void drawBezel(appkit::Painter& p) override;
    void drawImage(appkit::Painter& p, const QRectF& frame) override;
    void drawTitle(appkit::Painter& p, const QRectF& frame) override;
    QString displayedTitle() const override { return attributedTitle_.text; }
    QFont displayedFont() const override { return attributedTitle_.font; }
    void updateAttributedTitle();

private:
    void applyShadowRule();

    std::optional<appkit::Shadow> buttonShadow_ = appkit::Shadow{};
    QColor textColor_;
    bool toggle_ = false;
    bool hasGradient_ = false;
    QColor buttonColor_;
    QColor highlightedColor_;
    QColor downStateColor_;
    AttributedTitle attributedTitle_;
};
