#pragma once

// The dark panel behind the sentence of the rule inspector: it holds the sentence's
// first words and the controls the rule's kind needs, lays out the visible ones, and
// ends in an arrow pointing down at the effects. Its height follows its lowest row.

#include <QList>
#include <QPointer>
#include <QWidget>

class QVEEventBackgroundView : public QWidget {
    Q_OBJECT
public:
    static constexpr double StemWidth = 40, StemHeight = 10, ArrowWidth = 64, ArrowHeight = 20, ShadowSpace = 4;
    // 20 below the lowest row, then the stem, the arrow and room for its shadow.
    static constexpr double BottomSpace = 20 + StemHeight + ArrowHeight + ShadowSpace;

    explicit QVEEventBackgroundView(QWidget* parent = nullptr);

    // The first words, the views beside them and the rows under them, each shown or not.
    void setRows(QWidget* preamble, const QList<QWidget*>& beside, const QList<QWidget*>& below);
    // Places the visible rows for a width; the height the panel needs.
    double layoutForWidth(double width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> preamble_;
    QList<QPointer<QWidget>> beside_;
    QList<QPointer<QWidget>> below_;
};
