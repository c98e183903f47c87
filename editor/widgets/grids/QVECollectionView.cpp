/*
 * Turns the delete character, 0x7F, into the delete action before the base sees it; events without
 * characters stop here and the rest pass on.
 */
#include <platform/appkit/events.h>
#include <editor/widgets/grids/QVECollectionView.h>

#include <QKeyEvent>

QVECollectionView::QVECollectionView(QWidget* parent) : CollectionView(parent) {}

void QVECollectionView::keyDown(const QKeyEvent* event) {
    const QString characters = appkit::KeyEvent::fromQt(event, window()).charactersIgnoringModifiers;
    if (characters.isEmpty()) return;
    if (characters.front().unicode() == 0x7F) {
        deleteAction_.send(this);
        return;
    }
    CollectionView::keyDown(event);
}
