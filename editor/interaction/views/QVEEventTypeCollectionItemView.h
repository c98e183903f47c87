#pragma once

// One trigger tile: a raised, rounded face with the kind's icon above its name. With a
// touch action a press sends it (the manager makes a rule); without one the tile is
// dragged, carrying the kind's name as "com.quillon.Vistamo.EventButtonDrag", for the
// canvas to make a rule for the layer it lands on. Dialogue tiles take no press.

#include <platform/appkit/view.h>
#include <editor/interaction/QVEEventType.h>

#include <QList>
#include <QPointer>
#include <QSizeF>

#include <functional>

class QLabel;
class QMimeData;
class QVELabelTextField;

extern const QString QVEEventButtonDragType; // "com.quillon.Vistamo.EventButtonDrag"

class QVEEventTypeCollectionItemView : public appkit::View<QWidget> {
    Q_OBJECT
public:
    using TouchAction = std::function<void(QVEEventTypeCollectionItemView* sender)>;
    static QSizeF itemSize() { return {75, 80}; }
    static constexpr double FaceSide = 70;
    static constexpr double IconScale = 0.38;

    explicit QVEEventTypeCollectionItemView(QWidget* parent = nullptr);

    QVEEventType eventRule() const { return eventRule_; }
    // Shows the kind's icon (a recoloured copy; "QVEUploadIcon" without one) and name.
    void setEventRule(QVEEventType kind);
    const TouchAction& touchAction() const { return touchAction_; }
    void setTouchAction(TouchAction action) { touchAction_ = std::move(action); }

    bool isInHoverState() const { return hover_; }
    // The face's distance from the tile's top: 5, or 0 while hovered (the face rises).
    double containerHoverConstant() const { return hover_ ? 0 : 5; }
    QRectF containerFrame() const;
    QVELabelTextField* label() const { return label_; }
    QLabel* icon() const { return icon_; }
    QSizeF iconSize() const { return iconSize_; }

    // What a drag of this tile carries.
    std::unique_ptr<QMimeData> dragData() const;
    bool isFlipped() const override { return true; }
    QSize sizeHint() const override { return itemSize().toSize(); }

    // Tests drive the drag start without a window system's drag loop.
    using DragStarter = std::function<void(QVEEventTypeCollectionItemView*, std::unique_ptr<QMimeData>)>;
    static void setDragStarterForTesting(DragStarter starter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutFace();

    QVELabelTextField* label_ = nullptr;
    QLabel* icon_ = nullptr;
    QVEEventType eventRule_;
    TouchAction touchAction_;
    QSizeF iconSize_;
    bool hover_ = false;
};
