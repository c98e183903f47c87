#pragma once

// A borderless text button for the export-script permission window: its title, centred
// in Gotham-Book 15, is in the brightest colour and brightens to the welcome screen's
// brightest colour while the pointer is over it. Restyling keeps only the title's text.

#include <editor/widgets/buttons/QVERoundedButton.h>
#include <editor/widgets/controls/QVEButton.h>

class QVEPhotoshopAlertButton : public QVEButton {
    Q_OBJECT
public:
    using AttributedTitle = QVERoundedButton::AttributedTitle;
    // The paragraph attributes of the title.
    struct TextStyle {
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    explicit QVEPhotoshopAlertButton(QWidget* parent = nullptr);
    QVEPhotoshopAlertButton(const QRectF& frame, QWidget* parent);

    const TextStyle& textStyle() const { return textStyle_; }
    void setTextStyle(const TextStyle& style) { textStyle_ = style; }
    bool mouseEntered() const { return mouseEntered_; }
    // Restyles the title at once.
    void setMouseEntered(bool on);

    void setTitle(const QString& title) override;
    const AttributedTitle& attributedTitle() const { return attributedTitle_; }

    void viewDidMoveToWindow() override;
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;

protected:
    void drawTitle(appkit::Painter& p, const QRectF& frame) override;
    QString displayedTitle() const override { return attributedTitle_.text; }
    QFont displayedFont() const override { return attributedTitle_.font; }

private:
    void restyleTitle();

    TextStyle textStyle_;
    bool mouseEntered_ = false;
    AttributedTitle attributedTitle_;
};
