#pragma once

// A split view with colours of its own and a title in every divider. In the
// pane-splitter style its dividers are 25 points thick, room for the title; other
// styles keep the platform's thickness. Setting a property does not redraw.

#include <QColor>
#include <QSplitter>

#include <optional>

class QVESplitView : public QSplitter {
    Q_OBJECT
public:
    enum DividerStyle { DividerStyleThick = 1, DividerStyleThin = 2, DividerStylePaneSplitter = 3 };
    // The platform's divider colour and thicknesses.
    static QColor platformDividerColor();
    static double platformDividerThickness(DividerStyle style);

    explicit QVESplitView(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr);

    DividerStyle dividerStyle() const { return dividerStyle_; }
    void setDividerStyle(DividerStyle style);
    double dividerThickness() const;

    std::optional<QColor> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<QColor> color) { backgroundColor_ = color; }
    std::optional<QString> title() const { return title_; }
    void setTitle(std::optional<QString> title) { title_ = std::move(title); }
    // The own colour when set, else the platform's; none brings the platform's back.
    QColor dividerColor() const { return dividerColor_.value_or(platformDividerColor()); }
    void setDividerColor(std::optional<QColor> color) { dividerColor_ = color; }

    // One divider in its rectangle (Qt's coordinates of the painter's device).
    void drawDivider(QPainter& painter, const QRectF& rect) const;

protected:
    QSplitterHandle* createHandle() override;
    void paintEvent(QPaintEvent* event) override;

private:
    DividerStyle dividerStyle_ = DividerStyleThick;
    std::optional<QColor> backgroundColor_;
    std::optional<QString> title_;
    std::optional<QColor> dividerColor_;
};
