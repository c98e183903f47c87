#pragma once

// The small help button beside a control: an 11-point glyph that lights up under the
// pointer and while its popover is open; a press opens a transient popover above it
// with the help text on a dark background.

#include <editor/widgets/controls/QVEButton.h>

#include <QRectF>

namespace appkit {
class Image;
class Popover;
} // namespace appkit

class QVEToolTip : public QVEButton {
    Q_OBJECT
public:
    // With no message: its owner stores one.
    explicit QVEToolTip(QWidget* parent = nullptr);
    QVEToolTip(const QString& messageText, QWidget* parent);

    QString toolTipMessage() const { return message_; }
    void setToolTipMessage(const QString& message) { message_ = message; }
    bool popOverIsOpen() const { return popOverIsOpen_; }

    // Opens a new popover with the message (nothing outside a view hierarchy).
    void handleButtonPress();
    // Where the popover points: a 1 x 1 spot 6 points above the button's top edge,
    // centred on it, in the superview's coordinates, and the edge it opens on.
    QRectF anchorRect(int* preferredEdge) const;

    // The glyph in the secondary text colour, and that recoloured in the brightest.
    static std::shared_ptr<appkit::Image> normalImage();
    static std::shared_ptr<appkit::Image> litImage();

signals:
    // A popover of this tool tip opened (for its owner and tests).
    void popoverOpened(appkit::Popover* popover);

protected:
    void mouseEntered(const appkit::MouseEvent& event) override;
    void mouseExited(const appkit::MouseEvent& event) override;

private:
    void configure();
    void pressed(QObject* sender);
    void light(bool lit);

    QString message_;
    bool popOverIsOpen_ = false;
};
