/*
 * Stacks a header button over a content view and folds the content away when the header of a
 * collapsible section is clicked. Changes of title, folding or content view emit needsLayout;
 * heightForWidth measures the section, and layoutContents then places the views, reusing the
 * measurement left in laidOut_ if the width is the same. Rows, controls and model keys are the
 * business of content_, to which those calls are passed on, with empty answers when there is none.
 */
#include <platform/appkit/geometry.h>
#include <editor/inspector/QVEControlStackSection.h>
#include <editor/widgets/sections/QVESectionButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The dot: round, in the header band.
class IndicatorDot : public QWidget {
public:
    // Presses pass through the dot to the header button beneath, so it does not get in the way of
    // folding.
    explicit IndicatorDot(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(rect());
    }
};

} // namespace

QVEControlStackSection::QVEControlStackSection(QWidget* parent) : appkit::View<QWidget>(parent) {
    header_ = new QVESectionButton(this);
    header_->setSelectedBarColor(QColor());
    header_->targetAction().set(this, &QVEControlStackSection::handleHeaderClick);
    header_->setTitle(QStringLiteral("TITLE"));
    header_->setAlignment(Qt::AlignCenter);
    // Runs before there is a content view, which is why setCollapsible checks for one;
    // setContentView then passes the border setting on.
    setCollapsible(true);
    setContentView(new QVEStackSectionContentView(this));
    closed_ = true;
}

QString QVEControlStackSection::title() const { return header_->title(); }

void QVEControlStackSection::setTitle(const QString& title) {
    header_->setTitle(title);
    updateHeader();
}

bool QVEControlStackSection::showsHeader() const { return collapsible_ || !title().isEmpty(); }

void QVEControlStackSection::setCollapsible(bool on) {
    collapsible_ = on;
    if (content_) content_->setDrawBorders(on);
    updateHeader();
    header_->setIndicatorStyle(on ? 1 : 0);
}

void QVEControlStackSection::updateHeader() {
    header_->setVisible(showsHeader());
    emit needsLayout();
}

// Setting the state it already has does nothing, and a section that cannot collapse ignores the
// call.
void QVEControlStackSection::setIsCollapsed(bool collapsed) {
    if (collapsible_ && collapsed != closed_) toggleDisclosureAnimated(false);
}

void QVEControlStackSection::handleHeaderClick(QObject*) {
    if (!collapsible_) return;
    toggleDisclosureAnimated(true);
}

void QVEControlStackSection::toggleDisclosureAnimated(bool) {
    if (closed_) {
        closed_ = false;
        header_->setSelected(true);
    } else {
        // No field inside the folded content keeps the keyboard.
        if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
            // The section takes the focus itself, so a field being edited loses it, and can
            // commit, before the fold; a QVEComboBox closes its list at that point.
            setFocusPolicy(Qt::StrongFocus);
            setFocus();
        }
        closed_ = true;
        header_->setSelected(false);
    }
    emit needsLayout();
}

void QVEControlStackSection::setShowIndicator(bool on) {
    showIndicator_ = on;
    // The dot is made on first use and afterwards just shown or hidden, picking up a colour set
    // before it existed.
    if (on && !indicator_) {
        indicator_ = new IndicatorDot(this);
        appkit::setFrame(indicator_, QRectF(6, 14, 12, 12));
    }
    if (indicator_) {
        static_cast<IndicatorDot*>(indicator_)->color = indicatorColor_;
        indicator_->setVisible(on);
        indicator_->raise();
        indicator_->update();
    }
}

void QVEControlStackSection::setIndicatorColor(const QColor& color) {
    indicatorColor_ = color;
    if (indicator_) {
        static_cast<IndicatorDot*>(indicator_)->color = color;
        indicator_->update();
    }
}

void QVEControlStackSection::setRowColor(const QColor& color) {
    rowColor_ = color;
    update();
}

void QVEControlStackSection::setContentView(QVEStackSectionContentView* content) {
    if (!content || content == content_) return;
    if (content_) {
        // The list is copied because moving a view to the new content changes children() during
        // the loop.
        const QObjectList old = content_->children();
        for (QObject* child : old)
            if (auto* view = qobject_cast<QWidget*>(child)) content->addSubview(view);
        // Deleted later, so a call still running inside the old content can finish.
        content_->deleteLater();
        content_->setParent(nullptr);
    }
    content->setParent(this);
    content->setDrawBorders(collapsible_);
    content->show();
    content_ = content;
    emit keyedReceiversChanged();
    emit needsLayout();
}

void QVEControlStackSection::addView(QWidget* view) {
    if (!content_) return;
    content_->addSubview(view);
    emit keyedReceiversChanged();
}

void QVEControlStackSection::addRowWithDividerAbove(bool divider) {
    if (content_) content_->addRowWithDividerAbove(divider);
}

void QVEControlStackSection::addColumn() {
    if (content_) content_->addColumn();
}

void QVEControlStackSection::setResizeOverride(QVEStackSectionContentView::ResizeOverride block) {
    if (content_) content_->setResizeOverride(std::move(block));
}

double QVEControlStackSection::heightForWidth(double width) {
    // A folded section shows only its header: its controls wait until it opens.
    if (showsHeader() && collapsible_ && closed_) return headerHeight;
    const double content = content_ ? content_->resizeInSize(QSizeF(width, 0)).height() : 0;
    // With content 120 high the answer is headerHeight + 120, or 120 without a header; the width
    // and the 120 are kept for layoutContents.
    laidOut_ = {width, content};
    if (!showsHeader()) return content;
    return headerHeight + content;
}

void QVEControlStackSection::layoutContents() {
    const double width = appkit::frame(this).width();
    const double top = showsHeader() ? headerHeight : 0;
    appkit::setFrame(header_, QRectF(0, 0, width, headerHeight));
    if (!content_) return;
    const bool folded = showsHeader() && collapsible_ && closed_;
    content_->setVisible(!folded);
    if (folded) return;
    // The height found for this width a moment ago, without laying the controls out twice.
    const double height =
        laidOut_ && laidOut_->width() == width ? laidOut_->height() : content_->resizeInSize(QSizeF(width, 0)).height();
    // The measurement serves one layout; kept longer, it would hide a later change in the
    // content's height.
    laidOut_.reset();
    appkit::setFrame(content_, QRectF(0, top, width, height));
    if (indicator_) indicator_->raise();
}

// Measures the content alone, leaving out the header and the folded state that heightForWidth
// counts.
QSizeF QVEControlStackSection::resizeInSize(const QSizeF& size) {
    return content_ ? content_->resizeInSize(size) : QSizeF(size.width(), 0);
}

QVEKeyedReceivers QVEControlStackSection::keyedReceivers() const {
    return content_ ? content_->keyedReceivers() : QVEKeyedReceivers();
}

QVEControlList QVEControlStackSection::thumbnailDisplayingControls() const {
    return content_ ? content_->thumbnailDisplayingControls() : QVEControlList();
}

QVEControlList QVEControlStackSection::linkedImageDisplayingControls() const {
    return content_ ? content_->linkedImageDisplayingControls() : QVEControlList();
}

void QVEControlStackSection::selectionUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) {
    // Without a rule the section is shown. The content is updated below even when the section is
    // hidden or folded, so it is current once it appears.
    setHidden(hideRule_ ? hideRule_(items) : false);
    if (content_) content_->selectionUpdated(items, dataSource);
    emit needsLayout();
}

void QVEControlStackSection::focusUpdated(const QVEItemList& items, QVEEditorChildViewDataSource* dataSource) {
    if (content_) content_->focusUpdated(items, dataSource);
}

void QVEControlStackSection::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // An unset row colour is invalid and falls back to the side panel's colour.
    p.fillRect(event->rect(), rowColor_.isValid() ? rowColor_ : QVEStyle::sidePanelColor());
}
