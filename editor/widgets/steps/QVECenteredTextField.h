#pragma once

// A large single-line entry field on a translucent rounded background: its text is
// centred vertically and indented from the left by textInset (16 unless set), and the
// text being typed stands exactly where the drawn text stood.

#include <platform/appkit/view.h>

#include <QLineEdit>
#include <QRectF>

class QVECenteredTextField : public appkit::View<QLineEdit> {
    Q_OBJECT
public:
    explicit QVECenteredTextField(QWidget* parent = nullptr);

    // The text's rectangle in a frame of Qt's coordinates: inset on the left only, as
    // tall as the font's point size, centred in the frame's height (its y not added).
    static QRectF centeredRectForRect(const QRectF& frame, double inset, double pointSize);

    double textInset() const { return textInset_; }
    // Ends an edit in progress, then begins one again in the new place.
    void setTextInset(double inset);
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    QFont themeFont() const { return themeFont_; }
    void setThemeFont(const QFont& font);
    // Where the text is drawn and edited now.
    QRectF textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeText();

    double textInset_ = 16.0;
    QColor backgroundColor_;
    QFont themeFont_;
};
