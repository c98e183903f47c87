#pragma once

// One section of the Interaction Manager: its title over a row of trigger tiles, 6
// points apart, one tile per kind. The item passes its touch action to every tile, so
// a section either takes clicks on all its tiles or drags them all.

#include <editor/interaction/views/QVEEventTypeCollectionItemView.h>

#include <QList>
#include <QWidget>

class QVELabelTextField;

class QVEEventTypeCollectionItem : public QWidget {
    Q_OBJECT
public:
    static constexpr double buttonSpacing = 6.0;
    static constexpr double height = 98.0;
    // 75 × n + 6 × (n − 1) points wide.
    static double widthForCount(int count);

    explicit QVEEventTypeCollectionItem(QWidget* parent = nullptr);

    QList<QVEEventType> eventTypes() const { return eventTypes_; }
    // Rebuilds the tiles.
    void setEventTypes(const QList<QVEEventType>& kinds);
    const QVEEventTypeCollectionItemView::TouchAction& touchAction() const { return touchAction_; }
    void setTouchAction(QVEEventTypeCollectionItemView::TouchAction action);
    const QList<QVEEventTypeCollectionItemView*>& eventRuleViews() const { return tiles_; }
    QVELabelTextField* label() const { return label_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTiles();

    QVELabelTextField* label_ = nullptr;
    QList<QVEEventType> eventTypes_;
    QList<QVEEventTypeCollectionItemView*> tiles_;
    QVEEventTypeCollectionItemView::TouchAction touchAction_;
};
