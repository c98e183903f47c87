// The kit gallery: every kit view built so far, a page per kit area.
//
//   gallery                                  a window with the list of pages
//   gallery --list                           prints the page names
//   gallery --page NAME                      opens on that page
//   gallery --page NAME --screenshot FILE    writes the page as a PNG and quits
//       --window      the whole window instead of the page alone
//       --screen      grab the window from the screen (a real window system) rather
//                     than rendering the widgets

#include "gallery.h"

#include <platform/graphics/fonts.h>
#include <platform/appkit/image.h>
#include <editor/widgets/clickview/QVEClickView.h>
#include <editor/widgets/theme/FontAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScreen>
#include <QStackedWidget>
#include <QTextStream>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <string_view>

namespace {

void settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char** argv) {
    // Listing needs no window system, so it works where no display is.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--list") continue;
        for (const gallery::Page& p : gallery::pages())
            std::printf("%s\t%s\n", qPrintable(p.name), qPrintable(p.title));
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gallery"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The editor's widget kit, a page per area."));
    parser.addHelpOption();
    const QCommandLineOption listOption(QStringLiteral("list"), QStringLiteral("Print the page names."));
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("The page to open."),
                                        QStringLiteral("name"));
    const QCommandLineOption shotOption(QStringLiteral("screenshot"), QStringLiteral("Write a PNG and quit."),
                                        QStringLiteral("file"));
    const QCommandLineOption windowOption(QStringLiteral("window"), QStringLiteral("Shoot the whole window."));
    const QCommandLineOption screenOption(QStringLiteral("screen"), QStringLiteral("Grab from the screen."));
    parser.addOptions({listOption, pageOption, shotOption, windowOption, screenOption});
    parser.process(app);

    // The editor's faces before the theme is first used, as the editor does at start.
    registerApplicationFonts(editorFontFolders(QStringLiteral(QUILLON_SOURCE_DIR "/resources")));
    appkit::Image::addSearchFolder(QStringLiteral(QUILLON_SOURCE_DIR "/resources/editor/images"));
    QVEClickView::installKeyRouting();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Kit gallery"));
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* list = new QListWidget;
    list->setFixedWidth(160);
    list->setFrameShape(QFrame::NoFrame);
    list->setFont(graphics::layoutFont(QVEStyle::largeFont()));
    QPalette listPalette = list->palette();
    listPalette.setColor(QPalette::Base, QVEStyle::titleBarColor());
    listPalette.setColor(QPalette::Text, QVEStyle::secondaryTextColor());
    listPalette.setColor(QPalette::Highlight, QVEStyle::panelSelectionColor());
    listPalette.setColor(QPalette::HighlightedText, QVEStyle::brightestColorText());
    list->setPalette(listPalette);
    auto* stack = new QStackedWidget;
    layout->addWidget(list);
    layout->addWidget(stack, 1);
    std::vector<QWidget*> made(gallery::pages().size(), nullptr);
    auto show = [&](int row) {
        if (row < 0 || row >= int(made.size())) return;
        if (!made[size_t(row)]) {
            made[size_t(row)] = gallery::pages()[size_t(row)].make();
            stack->addWidget(made[size_t(row)]);
        }
        stack->setCurrentWidget(made[size_t(row)]);
    };
    for (const gallery::Page& p : gallery::pages()) list->addItem(p.title);
    QObject::connect(list, &QListWidget::currentRowChanged, show);

    int start = 0;
    if (parser.isSet(pageOption)) {
        const QString name = parser.value(pageOption);
        start = -1;
        for (size_t i = 0; i < gallery::pages().size(); ++i)
            if (gallery::pages()[i].name == name) start = int(i);
        if (start < 0) {
            QTextStream(stderr) << "gallery: no page named " << name << " (see --list)\n";
            return 2;
        }
    }
    if (!gallery::pages().empty()) list->setCurrentRow(start);

    if (!parser.isSet(shotOption)) {
        window.show();
        return app.exec();
    }
    // A screenshot: lay the window out at its natural size, let it paint, then grab.
    window.show();
    settle(parser.isSet(screenOption) ? 400 : 50);
    QWidget* subject = parser.isSet(windowOption) ? static_cast<QWidget*>(&window) : stack->currentWidget();
    QPixmap shot;
    if (parser.isSet(screenOption) && window.windowHandle() && window.screen()) {
        const QPoint origin = subject->mapTo(&window, QPoint(0, 0));
        shot = window.screen()->grabWindow(window.winId(), origin.x(), origin.y(), subject->width(), subject->height());
    } else {
        shot = subject ? subject->grab() : QPixmap();
    }
    if (shot.isNull() || !shot.save(parser.value(shotOption), "PNG")) {
        QTextStream(stderr) << "gallery: could not write " << parser.value(shotOption) << '\n';
        return 1;
    }
    return 0;
}
