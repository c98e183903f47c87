#pragma once

// The kit's push button that speaks the observable-control contract: its value is its
// state (0 off, 1 on, -1 mixed) and every click reports updatedControl, then
// controlActivated. It is its own target (controlDidUpdate) until a subclass installs
// a hover cell in the target's place. The look follows the button type, the bezel and
// the image position; subclasses paint their own image through drawImage.

#include <platform/appkit/image.h>
#include <platform/appkit/painter.h>
#include <platform/appkit/targetaction.h>
#include <platform/appkit/view.h>
#include <editor/widgets/controls/QVEObservableControl.h>

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>

#include <memory>

class QMenu;
class QVEHoverButtonCell;

class QVEButton : public appkit::View<QAbstractButton>, public QVEObservableControl {
    Q_OBJECT
public:
    enum ButtonType {
        MomentaryLight = 0,
        PushOnPushOff = 1,
        Toggle = 2,
        Switch = 3,
        Radio = 4,
        MomentaryChange = 5,
        OnOff = 6,
        MomentaryPushIn = 7,
    };
    enum ImagePosition { NoImage = 0, ImageOnly = 1, ImageLeft = 2, ImageRight = 3, ImageBelow = 4, ImageAbove = 5 };
    enum State { Off = 0, On = 1, Mixed = -1 };

    explicit QVEButton(QWidget* parent = nullptr);
    // Configured, then sized to the frame (which becomes the preferred size).
    QVEButton(const QRectF& frame, QWidget* parent);
    ~QVEButton() override;

    // Every initialiser runs it; subclasses call the base at their own point. Running it
    // again is harmless.
    virtual void configureButton();

    int state() const { return state_; }
    virtual void setState(int state);
    bool allowsMixedState() const { return allowsMixedState_; }
    void setAllowsMixedState(bool on) { allowsMixedState_ = on; }
    ButtonType buttonType() const { return buttonType_; }
    void setButtonType(ButtonType type) { buttonType_ = type; }
    ImagePosition imagePosition() const { return imagePosition_; }
    void setImagePosition(ImagePosition position);
    bool isBordered() const { return bordered_; }
    void setBordered(bool on);
    int bezelStyle() const { return bezelStyle_; }
    void setBezelStyle(int style) { bezelStyle_ = style; }
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);

    QString title() const { return text(); }
    virtual void setTitle(const QString& title);
    const std::shared_ptr<appkit::Image>& image() const { return image_; }
    virtual void setImage(std::shared_ptr<appkit::Image> image); // then sizeToFit
    // Shown in place of the image while the state is on (and, for a momentary-change
    // button, while it is held down).
    const std::shared_ptr<appkit::Image>& alternateImage() const { return alternateImage_; }
    void setAlternateImage(std::shared_ptr<appkit::Image> image);
    bool isHighlighted() const { return isDown(); }

    appkit::TargetAction& targetAction() { return targetAction_; }
    // The action the button sends itself: the report of the contract.
    void controlDidUpdate(QObject* sender);

    // A contextual menu pops up on mouse down instead of a click.
    QMenu* menu() const { return menu_; }
    void setMenu(QMenu* menu) { menu_ = menu; }
    // Kept for the owner; the button never reads it.
    QMenu* dropDownMenu() const { return dropDownMenu_; }
    void setDropDownMenu(QMenu* menu) { dropDownMenu_ = menu; }

    // A component of -1 is not set; a set one replaces the natural size.
    QSizeF preferredContentSize() const { return preferredContentSize_; }
    virtual void setPreferredContentSize(const QSizeF& size);
    QSizeF intrinsicContentSize() const override;
    void sizeToFit();
    bool isFlipped() const override { return true; }

    // The cell that paints the image, when a subclass installed one.
    QVEHoverButtonCell* hoverCell() const { return hoverCell_.get(); }

    // Where the image and the title go in the bounds.
    QRectF imageRect() const;
    // What paintEvent draws, with a painter of the button's size: a view that shows its
    // buttons itself draws them through it.
    void drawFace(appkit::Painter& p);
    QRectF titleRect() const;

    QVariant standardizedValue() const override;
    void setStandardizedValue(const QVariant& value) override;
    QWidget* controlView() override { return this; }

    QSize sizeHint() const override;

protected:
    // Replaces the cell: the target and action, which the cell held, are gone with it.
    void installHoverCell(std::unique_ptr<QVEHoverButtonCell> cell);
    // The state a click moves to, by button type.
    int nextState() const;

    void paintEvent(QPaintEvent* event) override;
    virtual void drawBezel(appkit::Painter& p);
    virtual void drawImage(appkit::Painter& p, const QRectF& frame);
    virtual void drawTitle(appkit::Painter& p, const QRectF& frame);
    // The title as drawn (the file button shows a placeholder for an empty title).
    virtual QString displayedTitle() const { return title(); }
    // Its own font when one was set, else the toolkit's system font (a registered face).
    virtual QFont displayedFont() const;
    virtual QColor displayedTextColor() const;
    virtual QSizeF imageSize() const;
    // The picture shown now: the alternate one while on (or held, for momentary change).
    const appkit::Image* displayedImage() const;

    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void nextCheckState() override {}

private:
    void click();

    int state_ = Off;
    bool allowsMixedState_ = false;
    ButtonType buttonType_ = MomentaryPushIn;
    ImagePosition imagePosition_ = NoImage;
    bool bordered_ = true;
    int bezelStyle_ = 1;
    Qt::Alignment alignment_ = Qt::AlignHCenter;
    QColor textColor_;
    std::shared_ptr<appkit::Image> image_;
    std::shared_ptr<appkit::Image> alternateImage_;
    appkit::TargetAction targetAction_;
    QPointer<QMenu> menu_;
    QPointer<QMenu> dropDownMenu_;
    QSizeF preferredContentSize_{-1, -1};
    std::unique_ptr<QVEHoverButtonCell> hoverCell_;
};
