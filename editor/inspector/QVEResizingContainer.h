#pragma once

// The base of every inspector control that edits a group of keys: it lays its
// sub-controls out in code for a width and then takes the smallest frame holding
// (0, 0, width, 0) and all of them. Flipped: y grows downward.

#include <platform/appkit/view.h>
#include <editor/inspector/QVEControlContainer.h>

#include <QRect>
#include <QSizeF>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QVEResizingContainer : public appkit::View<QWidget>, public QVEControlContainer {
    Q_OBJECT
public:
    static constexpr double tinyMargin = 2;
    static constexpr double smallMargin = 5;
    static constexpr double mediumMargin = 10;
    static constexpr double largeMargin = 20;
    static constexpr double hugeMargin = 44;
    static constexpr double leftMargin = 14;
    static constexpr double verticalControlMargin = 14;
    static constexpr double textFieldHeight = 20;
    static constexpr double nameFieldHeight = 30;
    static constexpr QSizeF smallFieldSize() { return {50, textFieldHeight}; }
    static constexpr QSizeF mediumFieldSize() { return {50, textFieldHeight}; }
    static constexpr QSizeF largeFieldSize() { return {120, textFieldHeight}; }
    static constexpr QSizeF hugeFieldSize() { return {180, textFieldHeight}; }
    static constexpr double labelColumnWidth = 85;
    static constexpr double preferredContentWidth = 370;

    explicit QVEResizingContainer(QWidget* parent = nullptr);

    // The base moves nothing and only fits its frame.
    QSizeF resizeInSize(const QSizeF& size) override;
    QVEKeyedReceivers keyedReceivers() const override { return {}; }
    bool isFlipped() const override { return true; }

protected:
    // For a layout that reads nothing but the width, the subviews' frames and `state`:
    // the size it made last time while none of them changed since, else nothing.
    std::optional<QSizeF> keptLayout(double width, quint64 state = 0) const;
    // Records the inputs as the layout left them; answers its size.
    QSizeF keepLayout(const QSizeF& size, double width, quint64 state = 0);
    // Something else the layout reads changed.
    void dropKeptLayout() { kept_.reset(); }

    // The frame becomes the union of (0, 0, width, 0) and every subview's frame; answers its size.
    QSizeF fitFrameToSubviews(double width);
    void paintEvent(QPaintEvent* event) override;

private:
    struct Kept {
        double width = 0;
        quint64 state = 0;
        QSizeF size;
        QRect own;
        // Geometry and hidden flag of each view the layout places, in order.
        std::vector<std::pair<QRect, bool>> subviews;
    };

    std::optional<Kept> kept_;
};
