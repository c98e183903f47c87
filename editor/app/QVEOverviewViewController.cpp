#include <editor/app/QVEOverviewViewController.h>
#include <editor/app/QVEShellLook.h>
#include <editor/app/QVEWindowController.h>
#include <editor/widgets/QVEStyle.h>

#include <QLabel>
#include <QVBoxLayout>

QVEOverviewViewController::QVEOverviewViewController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QVEOverviewViewController"));
    shelllook::paintDark(this, QVEStyle::overviewDarkBackgroundColor());
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Story overview: every scene of the story and how they connect. Not "
                                            "built yet."),
                             this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(shelllook::font(QVEStyle::largeFont(), 16));
    layout->addWidget(label);
}

void QVEOverviewViewController::close() {
    if (auto* window = qobject_cast<QVEWindowController*>(parentWindowController_.data()))
        window->dismissStoryOverview();
}

void QVEOverviewViewController::setParentWindowController(QVEWindowController* controller) {
    parentWindowController_ = controller;
}
