/*
 * Runs a tutorial as a chain of popovers: showStep puts up one step, and its button closes it and
 * calls showStep for the next. The steps sit in a shared list that the button's handler keeps
 * alive, while the window and the focus views are held by guarded pointers, so a view that has
 * gone is passed over and a window that has gone ends the chain. For a hidden window, ShowWatcher
 * holds back the first step.
 */
#include <platform/foundation/userdefaults.h>
#include <platform/appkit/popover.h>
#include <editor/app/QVEShellLook.h>
#include <editor/app/QVETutorial.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// This object name tells coach marks from other popovers, so showStep must set it for the lookups
// below to work.
const QString kCoachMark = QStringLiteral("QVECoachMark");

// Entries that are not strings are dropped, and an unset default reads as an empty list.
QStringList shown() {
    QStringList ids;
    for (const QVariant& v : foundation::UserDefaults::standard().objectForKey(QVETutorial::ShownTutorialsKey).toList())
        if (v.typeId() == QMetaType::QString) ids << v.toString();
    return ids;
}

// A clicked mark had the keyboard; its window takes it back, so the menu's commands
// (Close among them) reach that window again.
void dismiss(appkit::Popover* mark) {
    // Asked before close(), which takes the activation away from the mark.
    const bool wasActive = mark->isActiveWindow();
    mark->close();
    QWidget* window = mark->parentWidget() ? mark->parentWidget()->window() : nullptr;
    // If another window of the application is active, it keeps the keyboard.
    if (window && window->isVisible() && (wasActive || !QApplication::activeWindow())) window->activateWindow();
}

// Shows the steps from `index` on, each in a popover beside its focus view.
void showStep(std::shared_ptr<QList<QVETutorialDescriptor>> steps, int index, QPointer<QWidget> window) {
    while (index < steps->size() && !steps->at(index).focus()) ++index;
    if (index >= steps->size() || !window) return;
    const QVETutorialDescriptor& step = steps->at(index);
    auto* popover = new appkit::Popover(window);
    popover->setObjectName(kCoachMark);
    popover->setBehavior(appkit::Popover::Behavior::ApplicationDefined);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* content = new QWidget;
    shelllook::dressPanel(content);
    auto* layout = new QVBoxLayout(content);
    auto* message = new QLabel(step.message());
    message->setWordWrap(true);
    layout->addWidget(message);
    const bool last = index + 1 == steps->size();
    auto* next = new QPushButton(last ? QStringLiteral("Got It") : QStringLiteral("Next"));
    layout->addWidget(next, 0, Qt::AlignRight);
    popover->setContentView(content);
    popover->setContentSize(QSize(260, 110));
    // The popover is the connection's context, so the handler and its hold on the steps go when
    // the popover does.
    QObject::connect(next, &QPushButton::clicked, popover, [=] {
        dismiss(popover);
        showStep(steps, index + 1, window);
    });
    QWidget* focus = step.focus();
    // Below the view (a plain widget's y runs down).
    popover->showRelativeTo(QRectF(QPointF(0, 0), focus->size()), focus, appkit::Popover::Edge::MaxY);
}

// Waits for the window's first showing.
class ShowWatcher : public QObject {
public:
    // As a child of the window, the watcher goes with it if it is never shown.
    ShowWatcher(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && then_) {
            // Once laid out and placed, so the steps stand beside their views.
            QTimer::singleShot(0, parent(), std::move(then_));
            // A moved-from std::function is in an unspecified state; emptying it keeps a second
            // Show event, arriving before the deferred deletion, from starting the steps again.
            then_ = nullptr;
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

bool QVETutorial::isCoachMark(const QWidget* widget) {
    return widget && widget->objectName() == kCoachMark && qobject_cast<const appkit::Popover*>(widget);
}

// Ends the tutorial early: only the button's handler starts the next step, and closing a mark from
// here does not run it.
void QVETutorial::dismissCoachMarks(QWidget* window) {
    if (!window) return;
    for (auto* popover : window->findChildren<appkit::Popover*>(kCoachMark, Qt::FindDirectChildrenOnly))
        if (popover->isVisible()) dismiss(popover);
}

bool QVETutorial::wasShown(const QString& identifier) { return shown().contains(identifier); }

void QVETutorial::resetAllTutorials() { foundation::UserDefaults::standard().removeObject(ShownTutorialsKey); }

bool QVETutorial::showTutorialFor(const QString& identifier, const QList<QVETutorialDescriptor>& descriptors,
                                  QWidget* window) {
    if (!window || descriptors.isEmpty() || wasShown(identifier)) return false;
    // Recorded before the first step appears, so a tutorial broken off halfway, or still waiting
    // for its window, counts as shown.
    foundation::UserDefaults::standard().setObject(shown() << identifier, ShownTutorialsKey);
    auto steps = std::make_shared<QList<QVETutorialDescriptor>>(descriptors);
    QPointer<QWidget> guard(window);
    if (window->isVisible())
        showStep(steps, 0, guard);
    else
        new ShowWatcher(window, [steps, guard] { showStep(steps, 0, guard); });
    return true;
}
