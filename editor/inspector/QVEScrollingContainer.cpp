/*
 * Hosts a control stack in a scroll area and lays it out again for the viewport's width when the
 * stack is replaced or the area resized.
 */
#include <editor/inspector/QVEControlStackView.h>
#include <editor/inspector/QVEScrollingContainer.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>

QVEScrollingContainer::QVEScrollingContainer(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, QVEStyle::sidePanelColor());
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
}

QVEControlStackView* QVEScrollingContainer::stack() const { return qobject_cast<QVEControlStackView*>(widget()); }

void QVEScrollingContainer::setStack(QVEControlStackView* stack) {
    // Taking the widget out first stops setWidget from deleting it at once; deleteLater waits for
    // the event loop.
    if (QWidget* old = takeWidget()) old->deleteLater();
    setWidget(stack);
    tile();
}

void QVEScrollingContainer::tile() {
    if (QVEControlStackView* s = stack()) s->layoutForWidth(viewport()->width());
}

void QVEScrollingContainer::resizeEvent(QResizeEvent* event) {
    // The base class goes first so that tile() reads the viewport's new width.
    QScrollArea::resizeEvent(event);
    tile();
}
