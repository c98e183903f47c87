/*
 * Runs the guide's window: a header with the section bar, an arrow on each side and the current
 * section's content between them. Picking a segment reaches segmentedControl, which replaces the
 * content widget and starts it at its first page. The arrows step through pages first and change
 * the section only at a page list's end. Section and page are kept by the bar and the content
 * widget, so every path that changes either must finish in resetNavigationButtonEnabledStates.
 */
#include <platform/appkit/geometry.h>
#include <editor/onboarding/PublishGuidePages.h>
#include <editor/onboarding/QVEPublishTutorialWindowController.h>
#include <editor/widgets/sections/QVEMenuNavigationClickView.h>
#include <editor/widgets/steps/QVEGradientView.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QPushButton>

namespace {

constexpr int kHeaderHeight = 150;
constexpr int kArrowSize = 44;
constexpr int kSide = 80;

graphics::Color rgb(double r, double g, double b) { return graphics::Color{r, g, b, 1}; }

} // namespace

QVEPublishTutorialWindowController& QVEPublishTutorialWindowController::shared() {
    // Kept until the process ends; closing only hides it.
    static QVEPublishTutorialWindowController* controller = new QVEPublishTutorialWindowController;
    return *controller;
}

QStringList QVEPublishTutorialWindowController::sectionTitles() {
    return {QStringLiteral("Apple Developer\nAccount"), QStringLiteral("Xcode"),     QStringLiteral("Device Testing"),
            QStringLiteral("iTunes Connect"),           QStringLiteral("App Store"), QStringLiteral("Approval")};
}

// Runs parallel to sectionTitles(): segment i opens name i, so both lists need the same order and
// length.
QStringList QVEPublishTutorialWindowController::sectionNames() {
    return {QStringLiteral("QVEPublishTutorialAppleDeveloperAccount"),
            QStringLiteral("QVEPublishTutorialXcode"),
            QStringLiteral("QVEPublishTutorialDeviceTesting"),
            QStringLiteral("QVEPublishTutorialiTunesConnect"),
            QStringLiteral("QVEPublishTutorialAppStore"),
            QStringLiteral("QVEPublishTutorialApproval")};
}

QVEPublishTutorialWindowController::QVEPublishTutorialWindowController()
    : QWidget(nullptr, Qt::Window), sectionNibNames_(sectionNames()) {
    setObjectName(QStringLiteral("QVEPublishTutorialWindowController"));
    setWindowTitle(QStringLiteral("Publishing Guide"));
    // No child exists yet, but Qt holds back the resize event of a widget that isn't shown, so
    // layoutViews doesn't run on null pointers here.
    setFixedSize(publish_guide::SectionSize.width() + 2 * kSide, kHeaderHeight + publish_guide::SectionSize.height());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.0509f, 0.0627f, 0.1215f));
    setPalette(palette);
    gradientHeader_ = new QVEGradientView(this);
    sectionSelector_ = new QVEGradientSegmentedControl(this);
    goBackClickView_ = new QVEMenuNavigationClickView(this);
    goForwardClickView_ = new QVEMenuNavigationClickView(this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFlat(true);
    close->setStyleSheet(
        QStringLiteral("color: white; border: 1px solid white; border-radius: 10px; padding: 2px 12px;"));
    connect(close, &QPushButton::clicked, this, [this] { closeButtonDidPress(); });
    closeButton_ = close;
    // Comes last because layoutViews, called from there, uses every child made above, the close
    // button included.
    windowDidLoad();
}

void QVEPublishTutorialWindowController::windowDidLoad() {
    // The header's two blues, top to bottom.
    gradientHeader_->setGradient(graphics::Gradient({rgb(0.0549, 0.0588, 0.196), rgb(0.0509, 0.0627, 0.1215)}));
    gradientHeader_->setGradientAngle(270);
    sectionSelector_->setDelegate(static_cast<QVEGradientSegmentedControlDelegate*>(this));
    layoutViews();
    for (const QString& title : sectionTitles()) sectionSelector_->addSegmentWithTitle(title);
    // Needs the delegate and all segments in place: a selection is acted on in segmentedControl,
    // which the bar reaches through that delegate.
    sectionSelector_->setSelectedIndex(sectionSelector_->selectedIndex());
    goBackClickView_->setDelegate(static_cast<QVEClickViewDelegate*>(this));
    goForwardClickView_->setDelegate(static_cast<QVEClickViewDelegate*>(this));
    goBackClickView_->setArrowDirection(QVEMenuNavigationClickView::NavigationArrowDirection::left);
    goForwardClickView_->setArrowDirection(QVEMenuNavigationClickView::NavigationArrowDirection::right);
    for (auto* arrow : {goBackClickView_.data(), goForwardClickView_.data()}) {
        arrow->setBackgroundColor(QColor(255, 255, 255, 40));
        arrow->setHighlightColor(QColor(255, 255, 255, 90));
    }
    resetNavigationButtonEnabledStates();
}

void QVEPublishTutorialWindowController::layoutViews() {
    gradientHeader_->setGeometry(0, 0, width(), kHeaderHeight);
    // Spans y 40 to 140, which leaves 10 of the header's 150 below the bar.
    appkit::setQtGeometry(sectionSelector_, QRect(kSide, 40, width() - 2 * kSide, kHeaderHeight - 50));
    // Centres the arrows on the content, not on the window: a section 500 high would give 150 +
    // (500 - 44) / 2 = 378.
    const int arrowY = kHeaderHeight + (publish_guide::SectionSize.height() - kArrowSize) / 2;
    // Centred in the 80 wide side strip, with (80 - 44) / 2 = 18 free on either side.
    appkit::setQtGeometry(goBackClickView_, QRect((kSide - kArrowSize) / 2, arrowY, kArrowSize, kArrowSize));
    appkit::setQtGeometry(goForwardClickView_,
                          QRect(width() - kSide + (kSide - kArrowSize) / 2, arrowY, kArrowSize, kArrowSize));
    closeButton_->adjustSize();
    closeButton_->move(width() - closeButton_->width() - 14, 10);
    if (presentedTutorial_) presentedTutorial_->move(kSide, kHeaderHeight);
}

void QVEPublishTutorialWindowController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutViews();
}

void QVEPublishTutorialWindowController::showWindow() {
    show();
    raise();
    activateWindow();
}

void QVEPublishTutorialWindowController::closeButtonDidPress() { close(); }

void QVEPublishTutorialWindowController::segmentedControl(QVEGradientSegmentedControl*, int index) {
    if (index < 0 || index >= sectionNibNames_.size()) return;
    if (presentedTutorial_) {
        // Hidden at once, since deleteLater frees it only after control is back in the event loop
        // and the old section would show until then.
        presentedTutorial_->hide();
        presentedTutorial_->deleteLater();
    }
    auto* content = new QVEPublishTutorialContent(sectionNibNames_[index], this);
    content->move(kSide, kHeaderHeight);
    // A new child starts on top of its siblings; this puts it below the bar, and so below the
    // arrows and the close button, which were created later.
    content->stackUnder(sectionSelector_);
    content->setPageChangeHandler([this] { resetNavigationButtonEnabledStates(); });
    // Set before viewWillAppear, whose page change can run the handler, and that reads
    // presentedTutorial_.
    presentedTutorial_ = content;
    content->show();
    content->viewWillAppear();
    // Needed besides the handler: a section without pages ignores setActiveSection(0), so no page
    // change would refresh the arrows.
    resetNavigationButtonEnabledStates();
}

// An arrow is enabled if there is a page or a section left in its direction. In section 0 on page
// 0 of 3, back is off and forward on; in the last section on page 2 of 3, forward is off. A
// section without pages gives pages - 1 = -1, so only the section decides.
void QVEPublishTutorialWindowController::resetNavigationButtonEnabledStates() {
    const int section = sectionSelector_->selectedIndex();
    const int page = presentedTutorial_ ? presentedTutorial_->activeSection() : 0;
    const int pages = presentedTutorial_ ? int(presentedTutorial_->sections().size()) : 0;
    goBackClickView_->setEnabled((presentedTutorial_ && page > 0) || section > 0);
    goForwardClickView_->setEnabled((presentedTutorial_ && page < pages - 1) ||
                                    section < sectionSelector_->segmentCount() - 1);
    goBackClickView_->update();
    goForwardClickView_->update();
}

void QVEPublishTutorialWindowController::didMouseUpInView(QVEClickView* view, QPointF point, QPointF, double,
                                                          std::uint64_t) {
    // A press dragged off the arrow and released outside it does nothing.
    if (!QRectF(appkit::bounds(view)).contains(point)) return;
    if (view == goBackClickView_)
        goBack();
    else if (view == goForwardClickView_)
        goForward();
}

void QVEPublishTutorialWindowController::goBack() {
    if (presentedTutorial_ && presentedTutorial_->activeSection() > 0) {
        presentedTutorial_->setActiveSection(presentedTutorial_->activeSection() - 1);
    } else if (sectionSelector_->selectedIndex() > 0) {
        sectionSelector_->setSelectedIndex(sectionSelector_->selectedIndex() - 1);
        // The selection above has replaced presentedTutorial_, so this reads the new section's
        // page count and enters it at its last page. Without pages the index is -1, which
        // setActiveSection ignores.
        if (presentedTutorial_) presentedTutorial_->setActiveSection(int(presentedTutorial_->sections().size()) - 1);
    }
    resetNavigationButtonEnabledStates();
}

void QVEPublishTutorialWindowController::goForward() {
    // The size is signed, so a section without pages compares 0 < -1 and goes straight on to the
    // next section, which viewWillAppear opens at its first page.
    if (presentedTutorial_ && presentedTutorial_->activeSection() < presentedTutorial_->sections().size() - 1)
        presentedTutorial_->setActiveSection(presentedTutorial_->activeSection() + 1);
    else if (sectionSelector_->selectedIndex() < sectionSelector_->segmentCount() - 1)
        sectionSelector_->setSelectedIndex(sectionSelector_->selectedIndex() + 1);
    resetNavigationButtonEnabledStates();
}
