/*
 * Picks the normal or the highlighted title by isDown() and draws it centred vertically, keeping
 * the title's own horizontal alignment; an empty title draws nothing.
 */
#include <platform/appkit/painter.h>
#include <editor/app/QVEWelcomeButtonCell.h>

const QVERoundedButton::AttributedTitle& QVEWelcomeButtonCell::drawnTitle() const {
    return isDown() ? highlightedAttributedString_ : attributedTitle();
}

void QVEWelcomeButtonCell::drawTitle(appkit::Painter& p, const QRectF& frame) {
    const AttributedTitle& t = drawnTitle();
    if (t.text.isEmpty()) return;
    p.drawText(t.text, t.font, t.color, drawnTitleFrame(frame), int(t.alignment | Qt::AlignVCenter));
}
