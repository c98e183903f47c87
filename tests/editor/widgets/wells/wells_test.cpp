/*
 * Exercises the image wells: dropping files or image data, choosing files in a panel, deleting,
 * and the layout and painting around them. Recorders stand in as delegates and note each report,
 * with a flag that separates dropped files from chosen ones. File panels are answered by a
 * scripted dialog service that replaces the shared one for the length of a test, and the main
 * queue is drained before the results are read. A rule runs through the upload and drop tests: a
 * well reports a file or a delete request, and the delegate decides whether the image changes.
 */
#include <platform/foundation/dialogs.h>
#include <platform/foundation/mainqueue.h>
#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/QVEAssetManagerTableHeaderView.h>
#include <editor/widgets/wells/QVEDragAppIconView.h>
#include <editor/widgets/wells/QVEImageView.h>
#include <editor/widgets/wells/QVEUploadDeleteImageView.h>

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>

#include <tests/editor/widgets/test_input.h>
#include <tests/support/scripteddialogservice.h>

namespace {

// Logs what a well tells its delegate. Drag events become letters, E for entered, X for exited and
// D for ended, so a whole sequence can be compared as one string. The view field holds only the
// most recent caller.
struct WellRecorder : QVEImageViewDelegate {
    void didRecieveNewFileForImageView(QVEImageView* v, const QUrl& url, bool dropped) override {
        files.push_back({url, dropped});
        view = v;
    }
    void didDeleteImageForImageView(QVEImageView* v) override {
        ++deletes;
        view = v;
    }
    void imageViewDraggingEntered() override { drags += "E"; }
    void imageViewDraggingExited() override { drags += "X"; }
    void imageViewDraggingEnded() override { drags += "D"; }
    std::vector<std::pair<QUrl, bool>> files;
    int deletes = 0;
    std::string drags;
    QVEImageView* view = nullptr;
};

// Sets the raw bytes instead of using setUrls(), so a test controls the exact list, including
// comment lines and malformed entries.
std::unique_ptr<QMimeData> uriList(const QByteArray& text) {
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QStringLiteral("text/uri-list"), text);
    return mime;
}

// Opaque pixels of the given size. The image takes its size from them, and the icon tests rely on
// that for their layout numbers.
std::shared_ptr<appkit::Image> picture(const QSizeF& size) {
    QImage pixels(size.toSize(), QImage::Format_ARGB32);
    pixels.fill(QColor(200, 40, 40));
    return std::make_shared<appkit::Image>(pixels);
}

// Sends a drag entering and a drop to the widget as Qt would; answers whether the drop was taken.
bool dragAndDrop(QWidget* target, const QMimeData* mime, bool* enterAccepted = nullptr) {
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // True only when the enter was both accepted and answered with copy; either one alone does not
    // count.
    if (enterAccepted) *enterAccepted = enter.isAccepted() && enter.dropAction() == Qt::CopyAction;
    // The drop is sent whether or not the enter was accepted, and it carries the same data. The
    // events only point to that data, so the caller has to keep it alive through both.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST(ImageWell, DroppedFilesReportTheFirstOnly) {
    QVEImageView well;
    well.setEditable(true);
    auto delegate = std::make_shared<WellRecorder>();
    well.setDelegate(delegate);
    const auto mime = uriList("file:///art/a.png\r\nfile:///art/b.png\r\nfile:///art/c.jpg\r\n");
    EXPECT_TRUE(dragAndDrop(&well, mime.get()));
    ASSERT_EQ(delegate->files.size(), 1u);
    // The flag is true because the file was dropped; files chosen in a panel report false.
    EXPECT_EQ(delegate->files[0], std::make_pair(QUrl(QStringLiteral("file:///art/a.png")), true));
    EXPECT_EQ(delegate->view, &well);
    // A completed drop gives entered and then ended, with no exit in between.
    EXPECT_EQ(delegate->drags, "ED");
    EXPECT_FALSE(well.image()) << "the well reads no file; the delegate sets the image";
}

TEST(ImageWell, OnlyStrictFileListsCountAsFiles) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QMimeData>()> make;
        bool taken;
    } cases[] = {
        {"a path as plain text",
         [] {
             auto m = std::make_unique<QMimeData>();
             m->setText(QStringLiteral("/art/a.png"));
             return m;
         },
         false},
        {"a web address", [] { return uriList("http://example.com/a.png\r\n"); }, false},
        {"a file beside a web address", [] { return uriList("file:///art/a.png\r\nhttp://example.com/b.png\r\n"); },
         false},
        {"a relative path", [] { return uriList("a.png\r\n"); }, false},
        {"a remote host", [] { return uriList("file://server/art/a.png\r\n"); }, false},
        {"a file that is no image", [] { return uriList("file:///art/notes.txt\r\n"); }, false},
        {"only comments", [] { return uriList("# nothing\r\n"); }, false},
        {"a comment and a file", [] { return uriList("# art\r\nfile:///art/a.png\r\n"); }, true},
    };
    // Each case gets a new well and recorder, so nothing from one list can affect the next. One
    // bad entry spoils a whole list: a good file beside a web address is refused. Lines starting
    // with # are skipped, so a comment beside a file does no harm but comments alone hold no file.
    for (const Case& c : cases) {
        QVEImageView well;
        well.setEditable(true);
        auto delegate = std::make_shared<WellRecorder>();
        well.setDelegate(delegate);
        const auto mime = c.make();
        bool entered = false;
        EXPECT_EQ(dragAndDrop(&well, mime.get(), &entered), c.taken) << c.name;
        // Entering doesn't examine the data; the decision falls at the drop. A copy cursor is
        // therefore no promise that the drop will be taken.
        EXPECT_TRUE(entered) << c.name << ": a drag entering always gets copy";
        EXPECT_EQ(delegate->files.size(), c.taken ? 1u : 0u) << c.name;
    }
    // A well that is not editable takes nothing, even a good list.
    QVEImageView fixed;
    const auto good = uriList("file:///art/a.png\r\n");
    // Called directly, without drag events, to show that the operation itself checks whether the
    // well is editable.
    EXPECT_FALSE(fixed.performDragOperation(good.get()));
}

TEST(ImageWell, ImageDataWithoutNamesFillsTheWellAndReportsNoFile) {
    QVEImageView well;
    well.setEditable(true);
    auto delegate = std::make_shared<WellRecorder>();
    well.setDelegate(delegate);
    QMimeData mime;
    QImage pixels(8, 8, QImage::Format_ARGB32);
    pixels.fill(Qt::green);
    mime.setImageData(pixels);
    // Raw image data has no URL to hand over, so here the well sets the image itself and the
    // delegate hears of no file.
    EXPECT_TRUE(well.performDragOperation(&mime));
    ASSERT_TRUE(well.image());
    EXPECT_EQ(well.image()->size(), QSizeF(8, 8));
    EXPECT_TRUE(delegate->files.empty());

    // Without a delegate nothing is told, and entering still answers copy.
    QVEImageView alone;
    alone.setEditable(true);
    const auto list = uriList("file:///art/a.png\r\n");
    bool entered = false;
    // The drop counts as taken even though nobody is there to receive the file.
    EXPECT_TRUE(dragAndDrop(&alone, list.get(), &entered));
    EXPECT_TRUE(entered);
}

TEST(ImageWell, EmptyBackgroundAndCheckersBehindAnImage) {
    QVEImageView well;
    well.resize(40, 40);
    EXPECT_EQ(well.backgroundColor(), QVEStyle::imageViewEmptyBackgroundColor());
    // A strong green that the checkers don't use, so the later comparison can tell the two apart.
    well.setBackgroundColor(QColor(10, 200, 10));
    QImage img = test_input::render(well);
    EXPECT_EQ(img.pixelColor(20, 20), QColor(10, 200, 10));
    // The rounded corner cuts pixel (0, 0) away, although the background fills the rest of the
    // well.
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0) << "corner radius 4";

    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    well.setImage(std::make_shared<appkit::Image>(clear));
    img = test_input::render(well);
    EXPECT_NE(img.pixelColor(20, 20), QColor(10, 200, 10)) << "checkers show through a transparent image";
    // The image is fully transparent, so this opacity has to come from the checkers behind it.
    EXPECT_GT(img.pixelColor(20, 20).alpha(), 200);
}

// Replaces the shared dialog service while it lives. The member initialisers run before the
// constructor body, so the old service is saved before the new one is set. The destructor restores
// it even when a failed assertion leaves the test early.
struct PanelScript {
    std::shared_ptr<testsupport::ScriptedDialogService> service =
        std::make_shared<testsupport::ScriptedDialogService>();
    std::shared_ptr<foundation::DialogService> previous = foundation::DialogService::sharedPointer();
    PanelScript() { foundation::DialogService::setShared(service); }
    ~PanelScript() { foundation::DialogService::setShared(previous); }
};

TEST(UploadDeleteWell, PanelDeleteButtonAndDeleteKeyGoToTheDelegate) {
    PanelScript script;
    QWidget window;
    window.resize(100, 100);
    auto* well = new QVEUploadDeleteImageView(&window);
    appkit::setFrame(well, {0, 0, 80, 60});
    auto delegate = std::make_shared<WellRecorder>();
    well->setDelegate(delegate);
    appkit::LayoutEngine::layoutIfNeeded(&window);
    // Both 20-point buttons sit on the bottom edge at y = 60 - 20 = 40, with upload at x = 80 - 20
    // = 60 and delete at 0.
    EXPECT_EQ(well->uploadButton()->geometry(), QRect(60, 40, 20, 20)) << "bottom right";
    EXPECT_EQ(well->deleteButton()->geometry(), QRect(0, 40, 20, 20)) << "bottom left";
    EXPECT_EQ(well->cornerRadius(), 0) << "this well's own set-up rounds nothing";

    // The answer is set before the button is pressed, because the panel takes whatever the script
    // holds at that point. The second press gets the cancel.
    script.service->answerPanel({QUrl::fromLocalFile(QStringLiteral("/art/icon.png"))});
    well->uploadButtonPressed(well->uploadButton());
    script.service->cancelPanel();
    well->uploadButtonPressed(well->uploadButton());
    // Runs the work queued on the main queue, so both panel results are in before anything is
    // checked.
    foundation::MainQueue::main().drain();
    ASSERT_EQ(script.service->shown().size(), 2);
    EXPECT_FALSE(script.service->shown()[0].window) << "a free-standing panel, no sheet";
    EXPECT_FALSE(script.service->shown()[0].panel.allowsMultipleSelection);
    EXPECT_TRUE(script.service->shown()[0].panel.allowedTypes.contains(QStringLiteral("public.png")));
    ASSERT_EQ(delegate->files.size(), 1u) << "cancel reports nothing";
    // Reported with false, since the file came from a panel and not from a drop.
    EXPECT_EQ(delegate->files[0], std::make_pair(QUrl::fromLocalFile(QStringLiteral("/art/icon.png")), false));

    well->setImage(picture({10, 10}));
    EXPECT_TRUE(well->deleteButton()->isVisibleTo(&window));
    test_input::key(well, Qt::Key_Backspace);
    // Delete arrives with its control character as text, and Backspace with no text; both have to
    // count.
    test_input::key(well, Qt::Key_Delete, QStringLiteral("\x7f"));
    well->deleteButtonPressed(well->deleteButton());
    // Backspace, Delete and the button make one report each.
    EXPECT_EQ(delegate->deletes, 3);
    EXPECT_TRUE(well->image()) << "the well keeps its image until the delegate sets another";
    // Only clearing the image hides the delete button; the three requests above left it as it was.
    well->setImage(nullptr);
    EXPECT_FALSE(well->deleteButton()->isVisibleTo(&window));
}

// Keeps the files in the order they were reported, which the panel test compares with the order
// they were chosen.
struct IconRecorder : QVEDragAppIconViewDelegate {
    void didRecieveNewFileForIconView(QVEDragAppIconView*, const QUrl& url, bool dropped) override {
        files.push_back({url, dropped});
    }
    std::vector<std::pair<QUrl, bool>> files;
};

// Counts calls to deleteAction, which is how the icon well asks for its icon to be removed.
struct Removal : QObject {
    void removed(QObject*) { ++count; }
    int count = 0;
};

// An icon well 88 by 88 in a window, with a recorder attached. By default its size is held by two
// constraints, which the well adjusts to fit its image. With sized set to false there are none,
// and width and height stay null, so a test must not read them.
struct IconSlot {
    QWidget window;
    QVEDragAppIconView* slot = new QVEDragAppIconView(&window);
    std::shared_ptr<IconRecorder> delegate = std::make_shared<IconRecorder>();
    std::shared_ptr<appkit::LayoutConstraint> width, height;
    explicit IconSlot(bool sized = true) {
        window.resize(200, 200);
        appkit::setFrame(slot, {10, 10, 88, 88});
        if (sized) {
            // Lets the constraints below decide the size, instead of the frame set above.
            appkit::setTranslatesAutoresizingMaskIntoConstraints(slot, false);
            width = appkit::LayoutConstraint::make(slot, appkit::LayoutAttribute::Width, 88);
            height = appkit::LayoutConstraint::make(slot, appkit::LayoutAttribute::Height, 88);
            // The two edge constraints hold the well at (10, 10), so a change of width or height
            // moves only its right and bottom edges.
            appkit::LayoutConstraint::activate(
                {width, height,
                 appkit::LayoutConstraint::make(slot, appkit::LayoutAttribute::Left, appkit::LayoutRelation::Equal,
                                                &window, appkit::LayoutAttribute::Left, 1, 10),
                 appkit::LayoutConstraint::make(slot, appkit::LayoutAttribute::Top, appkit::LayoutRelation::Equal,
                                                &window, appkit::LayoutAttribute::Top, 1, 10)});
        }
        slot->setDelegate(delegate);
        appkit::LayoutEngine::layoutIfNeeded(&window);
    }
};

TEST(AppIconWell, FitsTheIconUpToItsLimitWithScaledCorners) {
    // Each side is capped at 78 on its own, so 100 by 50 becomes 78 by 50 and small images aren't
    // enlarged. The radius is 0.175 of the shorter side: 50 gives 8.75, 20 gives 3.5 and 78 gives
    // 13.65.
    struct Case {
        QSizeF image, well;
        double radius;
    } cases[] = {{{100, 50}, {78, 50}, 8.75}, {{20, 20}, {20, 20}, 3.5}, {{1024, 1024}, {78, 78}, 13.65}};
    for (const Case& c : cases) {
        IconSlot w;
        w.slot->setImage(picture(c.image));
        // Setting the image changes the constraint constants; the frames checked below follow in
        // the layout pass.
        appkit::LayoutEngine::layoutIfNeeded(&w.window);
        EXPECT_EQ(QSizeF(w.width->constant(), w.height->constant()), c.well) << c.image.width();
        EXPECT_NEAR(w.slot->contentImageView()->cornerRadius(), c.radius, 1e-9) << c.image.width();
        EXPECT_EQ(appkit::frame(w.slot).size(), c.well) << c.image.width();
        // The picture is inset by 5 on each side, so a well of 78 by 50 holds a content view of 68
        // by 40.
        EXPECT_EQ(appkit::frame(w.slot->contentImageView()).size(), c.well - QSizeF(10, 10)) << "a 5-point margin";
        EXPECT_FALSE(w.slot->dimensionLabel()->isVisibleTo(&w.window));
        EXPECT_FALSE(w.slot->uploadIcon()->isVisibleTo(&w.window));
        EXPECT_TRUE(w.slot->contentImageView()->isEnabled());
    }
    // Without constraints of its own the well keeps its size; only the corners change.
    IconSlot loose(false);
    loose.slot->setImage(picture({20, 20}));
    EXPECT_EQ(appkit::frame(loose.slot).size(), QSizeF(88, 88));
    // The radius comes from the image's 20 points and not from the well's 88, which would give
    // 15.4.
    EXPECT_NEAR(loose.slot->contentImageView()->cornerRadius(), 3.5, 1e-9);
}

TEST(AppIconWell, LabelGlyphAndCloseButtonFollowTheImage) {
    IconSlot w;
    // The dimension starts at zero and the label still shows it, instead of staying blank.
    EXPECT_EQ(w.slot->dimensionLabel()->text(), QStringLiteral("0 x 0"));
    w.slot->setDimension(1024);
    EXPECT_EQ(w.slot->dimensionLabel()->text(), QStringLiteral("1024 x 1024"));
    EXPECT_FALSE(w.slot->showDeleteButton()) << "no close button while empty";
    // The content view holds a placeholder while the slot is empty, so its image being set doesn't
    // mean that an icon was chosen.
    EXPECT_FALSE(w.slot->contentImageView()->image() == nullptr) << "the placeholder";
    EXPECT_EQ(w.slot->uploadIcon()->image()->size(), QSizeF(15, 15));

    w.slot->setImage(picture({40, 40}));
    EXPECT_TRUE(w.slot->showDeleteButton());
    w.slot->mouseEntered({});
    EXPECT_EQ(w.slot->deleteButtonAlpha(), 1);
    // Clearing the image hides the close button without waiting for the pointer to leave.
    w.slot->setImage(nullptr);
    EXPECT_EQ(w.slot->deleteButtonAlpha(), 0) << "hidden at once";
    EXPECT_TRUE(w.slot->dimensionLabel()->isVisibleTo(&w.window));
    EXPECT_TRUE(w.slot->uploadIcon()->isVisibleTo(&w.window));
    // An empty slot disables its content view; setting an image enables it, as the sizing test
    // checks.
    EXPECT_FALSE(w.slot->contentImageView()->isEnabled());
    EXPECT_EQ(w.slot->dimensionLabel()->palette().color(QPalette::WindowText), QVEStyle::secondaryTextColor());
}

TEST(AppIconWell, ClicksOpenAPanelAndEveryChosenFileIsReportedInOrder) {
    PanelScript script;
    IconSlot w;
    const QList<QUrl> chosen{QUrl::fromLocalFile(QStringLiteral("/icons/a.png")),
                             QUrl::fromLocalFile(QStringLiteral("/icons/b.png")),
                             QUrl::fromLocalFile(QStringLiteral("/icons/c.png"))};
    script.service->answerPanel(chosen);
    // Sent to the slot itself, at a point inside its 88 by 88 area.
    test_input::click(w.slot, {44, 60});
    foundation::MainQueue::main().drain();
    ASSERT_EQ(script.service->shown().size(), 1);
    EXPECT_TRUE(script.service->shown()[0].panel.allowsMultipleSelection);
    ASSERT_EQ(w.delegate->files.size(), 3u);
    // Unlike a drop on an image well, which reports only its first file, a panel reports each
    // chosen file.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.delegate->files[size_t(i)], std::make_pair(chosen[i], false));

    script.service->cancelPanel();
    test_input::click(w.slot, {44, 60});
    foundation::MainQueue::main().drain();
    EXPECT_EQ(w.delegate->files.size(), 3u) << "cancel reports nothing";

    // The close button removes through deleteAction and opens no panel.
    Removal removal;
    w.slot->deleteAction().set(&removal, &Removal::removed);
    w.slot->setImage(picture({40, 40}));
    // The button acts only while it shows, so the pointer has to enter before the click.
    w.slot->mouseEntered({});
    test_input::click(w.slot->deleteButton());
    EXPECT_EQ(removal.count, 1);
    // Still the two panels from the clicks above: the answered one and the cancelled one.
    EXPECT_EQ(script.service->shown().size(), 2);
}

TEST(AppIconWell, DropsReportThroughTheContentWellAndTheHighlightClears) {
    IconSlot w;
    QVEImageView* well = w.slot->contentImageView();
    // A list the well will refuse, used to show that the highlight doesn't depend on whether the
    // drop is taken.
    const auto refused = uriList("file:///docs/readme.txt\r\n");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, refused.get(), Qt::LeftButton, Qt::NoModifier);
    // The drag goes to the content view inside the slot, not to the slot. The slot has to pass on
    // what that view reports and recolour its label to match.
    QApplication::sendEvent(well, &enter);
    EXPECT_EQ(well->backgroundColor(), QVEStyle::panelSelectionColor());
    EXPECT_EQ(w.slot->dimensionLabel()->palette().color(QPalette::Window), QVEStyle::panelSelectionColor());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, refused.get(), Qt::LeftButton, Qt::NoModifier);
    // A refused drop still ends the drag, and that is what clears the highlight from both the well
    // and the label.
    QApplication::sendEvent(well, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_TRUE(w.delegate->files.empty());
    EXPECT_EQ(well->backgroundColor(), QVEStyle::imageViewEmptyBackgroundColor()) << "cleared when the drag ends";
    EXPECT_EQ(w.slot->dimensionLabel()->palette().color(QPalette::Window), QVEStyle::imageViewEmptyBackgroundColor());

    const auto icon = uriList("file:///icons/app.png\r\n");
    EXPECT_TRUE(dragAndDrop(well, icon.get()));
    ASSERT_EQ(w.delegate->files.size(), 1u);
    // The content view's report reaches the icon delegate with its flag intact, true for a drop.
    EXPECT_EQ(w.delegate->files[0], std::make_pair(QUrl(QStringLiteral("file:///icons/app.png")), true));
}

TEST(TableHeaderStrip, GradientTopToBottomWithRoundedTopCorners) {
    QVEAssetManagerTableHeaderView strip;
    // At 100 by 20 the last column is 99 and the last row is 19, which gives the corner pixels
    // read below.
    strip.resize(100, 20);
    const QImage img = test_input::render(strip);
    // A little coverage is allowed here, because a smoothed curve may leave a faint corner pixel.
    EXPECT_LT(img.pixelColor(0, 0).alpha(), 40) << "rounded top corners";
    EXPECT_LT(img.pixelColor(99, 0).alpha(), 40);
    EXPECT_EQ(img.pixelColor(0, 19).alpha(), 255) << "square bottom corners";
    const QColor top = img.pixelColor(50, 0), bottom = img.pixelColor(50, 19);
    const QColor first = QVEStyle::secondaryBrightColor(), last = QVEStyle::dialogueHeaderColor();
    // Only near matches are asked for: row 0 is sampled half a pixel into the gradient, so its
    // colour is already slightly past the first one. The red and green differences are added
    // together and have to stay below 30.
    EXPECT_LT(std::abs(top.red() - first.red()) + std::abs(top.green() - first.green()), 30);
    EXPECT_LT(std::abs(bottom.red() - last.red()) + std::abs(bottom.green() - last.green()), 30);
}

} // namespace
