#pragma once

// The editor's tab and section-header button: a flat fill with two one-point bevel
// lines, a left-aligned title indented 14 points, an optional chevron near the right
// edge (a shape view) and an optional selection bar (a plain coloured view). It keeps
// its own selected flag, apart from the button state, and every look follows it.

#include <editor/widgets/controls/QVEButton.h>

#include <QColor>

class QVEShapeView;

// Bits: 1 shows the chevron; 2 (with 1) the pointing form, which does not flip with the
// selection; 4 (with 1) only while selected.
using QVESectionButtonIndicatorStyle = unsigned;
// Bits: 0 no bar; 8 shown whatever the selection (else only while selected); 4 a
// horizontal bar under the middle third (else a strip at the left edge).
using QVESectionButtonSelectionBarStyle = unsigned;

class QVESectionButton : public QVEButton {
    Q_OBJECT
public:
    // The fill, pressed and bevel state the button paints with.
    struct Cell {
        QColor normalColor;
        QColor highlightColor;
        bool selected = false;
        bool showPressedIn = false;
    };

    explicit QVESectionButton(QWidget* parent = nullptr);
    QVESectionButton(const QRectF& frame, QWidget* parent);

    virtual void setup();

    QVESectionButtonIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(QVESectionButtonIndicatorStyle style);
    double indicatorInset() const { return indicatorInset_; }
    void setIndicatorInset(double inset);
    // Recolours the chevron from its next redraw; the write asks for none.
    QColor alternateIndicatorColor() const { return alternateIndicatorColor_; }
    void setAlternateIndicatorColor(const QColor& color);
    QColor normalColor() const { return normalColor_; }
    void setNormalColor(const QColor& color);
    QColor highlightColor() const { return highlightColor_; }
    void setHighlightColor(const QColor& color);
    QColor selectedColor() const { return selectedColor_; }
    void setSelectedColor(const QColor& color);
    QVESectionButtonSelectionBarStyle selectionBarStyle() const { return selectionBarStyle_; }
    void setSelectionBarStyle(QVESectionButtonSelectionBarStyle style);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    // Invalid: the bar stays in place but shows nothing.
    QColor selectedBarColor() const { return selectedBarColor_; }
    void setSelectedBarColor(const QColor& color);
    bool showPressedIn() const { return cell_.showPressedIn; }
    void setShowPressedIn(bool on);

    // Only the height is the button's.
    QSizeF intrinsicContentSize() const override;

    const Cell& cell() const { return cell_; }
    QVEShapeView* indicator() const { return indicator_; }
    QWidget* selectedBarView() const { return selectedBarView_; }

    virtual void updateIndicator();
    virtual void updateSelectionBar();
    virtual void layout();

protected:
    void drawBezel(appkit::Painter& p) override;
    void drawTitle(appkit::Painter& p, const QRectF& frame) override;
    QColor displayedTextColor() const override;
    void resizeSubviewsWithOldSize(const QSizeF& oldSize) override;

private:
    void updateCellColor();

    QVESectionButtonIndicatorStyle indicatorStyle_ = 0;
    double indicatorInset_ = 10;
    QColor alternateIndicatorColor_;
    QVEShapeView* indicator_ = nullptr;
    QColor normalColor_;
    QColor highlightColor_;
    QColor selectedColor_;
    QVESectionButtonSelectionBarStyle selectionBarStyle_ = 19;
    bool selected_ = false;
    QColor selectedBarColor_;
    QWidget* selectedBarView_ = nullptr;
    Cell cell_;
};
