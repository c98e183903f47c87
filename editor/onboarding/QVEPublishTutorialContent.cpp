/*
 * Sorts a section's widgets into pages by their tag and shows one page at a time above a row of
 * dots. Both constructors end in viewDidLoad, which builds the page lists and hands them to
 * setSections, where the dot count follows. A page change goes through the dot view's selected
 * index; dotNavigator, its delegate call, swaps the visible widgets, records the page for the next
 * swap and then runs the page-change handler.
 */
#include <editor/onboarding/PublishGuidePages.h>
#include <editor/onboarding/QVEPublishTutorialContent.h>
#include <editor/widgets/theme/QVEStyle.h>

QVEPublishTutorialContent::QVEPublishTutorialContent(const QString& nibName, QWidget* parent)
    : QVEPublishTutorialContent(publish_guide::sectionViews(nibName), parent) {
    // The delegated constructor has already run viewDidLoad, so nibName_ is still empty while the
    // pages are built.
    nibName_ = nibName;
}

QVEPublishTutorialContent::QVEPublishTutorialContent(const QList<QWidget*>& views, QWidget* parent) : QWidget(parent) {
    resize(publish_guide::SectionSize);
    for (QWidget* view : views) view->setParent(this);
    viewDidLoad();
}

void QVEPublishTutorialContent::viewDidLoad() {
    QList<QList<QWidget*>> pages;
    const int shown = sectionSelector()->selectedIndex(); // made first: it joins our children
    const QObjectList views = children();
    for (QObject* child : views) {
        auto* view = qobject_cast<QWidget*>(child);
        if (!view || view == sectionSelector_) continue;
        // A view without the property reads as 0, so it joins no page and its visibility is left
        // alone.
        const int tag = view->property(TagProperty).toInt();
        if (tag < 1) continue;
        while (pages.size() < tag) pages.append(QList<QWidget*>());
        view->setVisible(tag - 1 == shown);
        // Tag n lands at index n - 1: a first view tagged 3 grows the list to three pages and goes
        // into pages[2].
        pages[tag - 1].append(view);
    }
    setSections(pages);
}

void QVEPublishTutorialContent::setSections(const QList<QList<QWidget*>>& sections) {
    sections_ = sections;
    sectionSelector()->setIndexCount(int(sections_.size()));
    placeDots();
}

QVEDotNavigationView* QVEPublishTutorialContent::sectionSelector() {
    if (!sectionSelector_) {
        sectionSelector_ = new QVEDotNavigationView(this);
        sectionSelector_->setDelegate(this);
        sectionSelector_->setSelectedColor(QVEStyle::brightestColor());
        sectionSelector_->setNormalColor(QVEStyle::secondaryTextColor());
        placeDots();
    }
    return sectionSelector_;
}

int QVEPublishTutorialContent::activeSection() const {
    return sectionSelector_ ? sectionSelector_->selectedIndex() : 0;
}

void QVEPublishTutorialContent::setActiveSection(int page) {
    if (page < 0 || page >= sections_.size()) return;
    sectionSelector()->setSelectedIndex(page);
}

void QVEPublishTutorialContent::viewWillAppear() { setActiveSection(0); }

void QVEPublishTutorialContent::dotNavigator(QVEDotNavigationView*, int selected) {
    if (selected < 0 || selected >= sections_.size()) return;
    // The recorded page may lie past the end if setSections has since stored a shorter list.
    if (previousActiveSection_ >= 0 && previousActiveSection_ < sections_.size())
        for (QWidget* view : sections_[previousActiveSection_]) view->hide();
    // Shown after the hiding above, so selecting the current page again leaves it visible.
    for (QWidget* view : sections_[selected]) view->show();
    previousActiveSection_ = selected;
    if (pageChanged_) pageChanged_();
}

void QVEPublishTutorialContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeDots();
}

void QVEPublishTutorialContent::placeDots() {
    if (!sectionSelector_) return;
    // Centred, its bottom 32 above ours; no size with fewer than two pages.
    const QSize size = sectionSelector_->intrinsicContentSize().toSize();
    sectionSelector_->setGeometry((width() - size.width()) / 2, height() - 32 - size.height(), size.width(),
                                  size.height());
    sectionSelector_->raise();
}
