#pragma once

// A popover: a borderless window beside a rectangle of a view that does not take
// activation from the window it belongs to. A transient popover closes on a click
// outside it (or Escape); an application-defined one only when told.

#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace appkit {

class Popover : public QWidget {
    Q_OBJECT
public:
    enum class Behavior { ApplicationDefined = 0, Transient = 1, Semitransient = 2 };
    // Which side of the rectangle the popover opens on.
    enum class Edge { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };

    explicit Popover(QWidget* parent = nullptr);
    ~Popover() override;

    Behavior behavior() const { return behavior_; }
    void setBehavior(Behavior b) { behavior_ = b; }
    // The content's size; the window takes it.
    QSize contentSize() const { return size(); }
    void setContentSize(const QSize& s) { resize(s); }
    // The content widget, owned by the popover and filling it.
    QWidget* contentView() const { return content_; }
    void setContentView(QWidget* content);
    bool isShown() const { return isVisible(); }

    // Opens beside the rectangle (in the view's own coordinates) on the edge (in the
    // view's coordinates: MinY is the bottom of an unflipped view).
    void showRelativeTo(const QRectF& rect, QWidget* view, Edge preferredEdge);
    // Closes, with will-close and did-close.
    void close();

signals:
    void willShow();
    void didShow();
    void willClose();
    void didClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Behavior behavior_ = Behavior::Transient;
    QPointer<QWidget> content_;
    bool filtering_ = false;
};

} // namespace appkit
