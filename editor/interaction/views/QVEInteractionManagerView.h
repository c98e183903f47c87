#pragma once

// The Interaction Manager of the details area: trigger tiles in three sections, touch
// (Tap, Press, Drag, Swipe), device (Motion) and event (Action, Video). Touch tiles are
// dragged onto a canvas layer; a click on a device or event tile makes a rule of its
// kind at once and hands it to the formation delegate.

#include <editor/hub/details/QVEEventRuleDetail.h>
#include <editor/interaction/views/QVECollectionViewCenterFlowLayout.h>
#include <editor/interaction/views/QVEEventTypeCollectionItem.h>

#include <QList>
#include <QStringList>

class QScrollArea;

class QVEInteractionManagerView : public QVEEventRuleDetail {
    Q_OBJECT
public:
    // Dialogue, Action, Video and Scene Start: with Motion, the kinds a click makes.
    static QVEEventType clickableEventTypes() { return QVEEventType(16064); }

    explicit QVEInteractionManagerView(QWidget* parent = nullptr);

    QStringList sections() const { return sections_; }
    QList<QVEEventType> eventTypesOfSection(const QString& title) const;
    const QList<QVEEventTypeCollectionItem*>& items() const { return items_; }
    const QVECollectionViewCenterFlowLayout& layout() const { return layout_; }
    QScrollArea* scroll() const { return scroll_; }

    // A device or event tile's click.
    void eventButtonPressed(QVEEventTypeCollectionItemView* sender);

    // One whole row of tiles: what the details area keeps on show of the manager.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutItems();

    QScrollArea* scroll_ = nullptr;
    QWidget* grid_ = nullptr;
    QStringList sections_;
    QList<QList<QVEEventType>> eventRules_;
    QList<QVEEventTypeCollectionItem*> items_;
    QVECollectionViewCenterFlowLayout layout_;
};
