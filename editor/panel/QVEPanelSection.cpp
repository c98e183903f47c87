/*
 * Builds a section's header on demand, keeps it across the top and hands its clicks on.
 * sectionHeader wires the button to headerDidClick, which only tells the delegate; opening and
 * closing is the delegate's decision. On a resize the header is placed first, then layoutContent
 * places the rest.
 */
#include <editor/hub/QVEEditorChildView.h>
#include <editor/panel/QVEPanelSection.h>
#include <editor/widgets/sections/QVESectionButton.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPaintEvent>
#include <QPainter>

QVEPanelSection::QVEPanelSection(QWidget* parent) : QWidget(parent) {}

QVEPanelSection::~QVEPanelSection() = default;

QString QVEPanelSection::titleString() const { return QStringLiteral("Section"); }

QVESectionButton* QVEPanelSection::sectionHeader() {
    if (!sectionHeader_) {
        // The section is the header's parent and so owns it. Making it on first use, not in the
        // constructor, lets the virtual titleString reach a subclass's override.
        auto* header = new QVESectionButton(this);
        header->setIndicatorStyle(1);
        header->setTitle(titleString());
        header->setIndicatorInset(15.0);
        header->lower();
        header->setGeometry(0, 0, width(), int(sectionHeaderHeight));
        header->targetAction().set(this, &QVEPanelSection::headerDidClick);
        header->show();
        sectionHeader_ = header;
    }
    return sectionHeader_;
}

QVEEditorChildViewDataSource* QVEPanelSection::dataSource() const {
    if (dataSource_) return dataSource_;
    // The nearest QVEEditorChildView above answers, even when its own source is null. Nothing is
    // cached, so a changed parent counts at the next call.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* view = qobject_cast<QVEEditorChildView*>(up)) return view->editorChildViewDataSource();
    return nullptr;
}

void QVEPanelSection::headerDidClick(QObject*) {
    if (sectionDelegate_) sectionDelegate_->panelHeaderDidClick(this);
}

void QVEPanelSection::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), QVEStyle::sidePanelColor());
}

void QVEPanelSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (sectionHeader_) sectionHeader_->setGeometry(0, 0, width(), int(sectionHeaderHeight));
    layoutContent();
}
