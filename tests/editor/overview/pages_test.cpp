/*
 * Drives the overview's navigation, music and text pages and checks what reaches the document, the
 * exported story parameters and the saved package. The tests load a page with show(), click its
 * controls or call its handlers, let pending work finish with settle() where needed, and then read
 * the results. Tiles are looked up by index through tileAt(), and fetched again where a reload may
 * have replaced them. The fixture's document starts unedited, so some tests also check that
 * loading a page or typing a bad value leaves it that way.
 */
#include "overview_fixture.h"

#include <platform/foundation/mainqueue.h>
#include <platform/graphics/fonts.h>
#include <platform/media/audioplayer.h>
#include <platform/appkit/scenesnapshotwidget.h>
#include <library/model/QFNStoryParameters.h>
#include <editor/export/QVEStoryExport.h>
#include <editor/overview/QVEMusicCollectionViewItem.h>
#include <editor/overview/QVEOverviewChoiceButton.h>
#include <editor/overview/QVEOverviewMusicViewController.h>
#include <editor/overview/QVEOverviewNavigationViewController.h>
#include <editor/overview/QVEOverviewTextViewController.h>
#include <editor/overview/QVESceneMusicCollectionViewItem.h>
#include <editor/overview/QVESceneNavigationCollectionViewItem.h>
#include <editor/overview/QVESceneTextInterfaceCollectionViewItem.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <tests/support/mediamaker.h>
#include <tests/support/openproject.h>

namespace {

template <class Tile> Tile* tileAt(QVEOverviewCollectionView* grid, int i) {
    // Gives null both for an index without a tile and for a tile of another class. Looks in
    // section 0.
    return dynamic_cast<Tile*>(grid->itemAtIndexPath({0, i}));
}

// Navigation: the switches and choices are the story's settings, and export reads them.
using Navigation = overviewtest::OverviewTest;

TEST_F(Navigation, SwitchesChoicesAndSceneArrowsReachTheStoryParameters) {
    auto* nav = show<QVEOverviewNavigationViewController>();
    EXPECT_TRUE(nav->backButton()->isChecked());
    EXPECT_TRUE(nav->backButtonCollection().first()->isChosen()); // the document's default
    // Loading the page fills in its switches from the document, which must not count as an edit.
    EXPECT_FALSE(document->isDocumentEdited());

    auto* orchard = tileAt<QVESceneNavigationCollectionViewItem>(nav->scenesCollectionView(), 1);
    ASSERT_TRUE(orchard);
    // Both of this scene's switches start off, so one click each turns them on.
    orchard->backButton()->click();
    orchard->nextButton()->click();
    EXPECT_TRUE(document->usesBackButtonForModelID(scenes.at(1)->documentID()));
    nav->nextButton()->click(); // the story's next arrow off: every tile's next switch off
    settle();
    orchard = tileAt<QVESceneNavigationCollectionViewItem>(nav->scenesCollectionView(), 1);
    EXPECT_FALSE(orchard->nextButton()->isEnabled());
    EXPECT_TRUE(orchard->nextButton()->isChecked()); // kept for when it comes back
    nav->homeButton()->click();
    // The choices act as one group: picking the second also has to release the first.
    nav->loadingButtonSectionPressed(nav->loadingButtonCollection().at(1));
    EXPECT_TRUE(nav->loadingButtonCollection().at(1)->isChosen());
    EXPECT_FALSE(nav->loadingButtonCollection().at(0)->isChosen());
    nav->backButtonSectionPressed(nav->backButtonCollection().last());

    const auto parameters = QVEStoryExport::mobileProjectParameters(*document);
    EXPECT_EQ(parameters->loadingImageName(), "loading-screen-two");
    EXPECT_EQ(parameters->backButtonImageName(), "Back Button");
    const auto entry = parameters->sceneParametersForIdentifier(scenes.at(1)->documentID());
    ASSERT_TRUE(entry);
    // An arrow is exported for a scene when the story's switch and the scene's own are both on.
    // Back is on for the story and for Orchard, giving true; next is on for Orchard but off for
    // the story, giving false; back is on for the story but off for Meadow, giving false below.
    EXPECT_TRUE(entry->hasBackButton());
    EXPECT_FALSE(entry->hasNextButton());
    EXPECT_FALSE(parameters->sceneParametersForIdentifier(scenes.at(0)->documentID())->hasBackButton());
    ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(path())));
    // Reads the package into a second document, so the values have to come from disk and not from
    // the one in memory.
    const auto reread = openProject(path());
    EXPECT_FALSE(reread->nextButtonActive());
    EXPECT_FALSE(reread->homeButtonEnabled());
    EXPECT_EQ(reread->loadingScreenImageName(), "loading-screen-two");
}

TEST_F(Navigation, UploadsTakeAValidPictureForEveryElementAndNameARefusedFile) {
    auto* nav = show<QVEOverviewNavigationViewController>();
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const QString good = folder.filePath("home~ipad.png");
    ASSERT_TRUE(picture.save(good));
    const QString bad = folder.filePath("broken.png");
    QFile broken(bad);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing flushes the bytes. The import then finds plain text under a .png name, so the
    // refusal has to rest on the content and not on the extension.
    broken.close();
    for (int type : {0, 1, 2, 6}) {
        SCOPED_TRACE(type);
        // Forgets the alert of the previous pass, so the count of one below belongs to this type
        // alone.
        dialogs->clear();
        nav->importUIAssets({QUrl::fromLocalFile(good), QUrl::fromLocalFile(bad)}, type);
        ASSERT_EQ(dialogs->shown().size(), 1);
        EXPECT_EQ(dialogs->shown().first().alert.informativeText, "Could not import broken.png");
        EXPECT_FALSE(document->assetManager()->getUIElementForAssetType(type, 0).isNull());
    }
    // Each file logs its own event: four types times two files make eight, the good picture's
    // first in each pair because it is first in the list.
    ASSERT_EQ(host.events.size(), 8);
    EXPECT_EQ(host.events.at(0).second.value("Successful"), true);
    EXPECT_EQ(host.events.at(1).second.value("Successful"), false);
}

// Music: tracks sorted, previewed in a loop one at a time, dragged onto scenes, deleted undoably.
class Music : public overviewtest::OverviewTest {
protected:
    // Writes a short sound into the temporary folder, adds it to the project and returns the ID
    // the asset manager gives it. The check is an EXPECT because a gtest ASSERT cannot be used in
    // a function that returns a value.
    QString track(const QString& name) {
        const QString file = folder.filePath(name + ".wav");
        mediamaker::Sound sound;
        sound.seconds = 0.2;
        EXPECT_TRUE(mediamaker::makeSound(file, sound));
        return document->assetManager()->addMusicFromURL(QUrl::fromLocalFile(file));
    }
    QStringList trackTitles(QVEOverviewMusicViewController* music) {
        QStringList out;
        for (int i = 0; i < music->musicCollectionView()->numberOfItems(0); ++i)
            out << tileAt<QVEMusicCollectionViewItem>(music->musicCollectionView(), i)->title();
        return out;
    }
};

TEST_F(Music, TracksAreSortedPlayInALoopAndStopWhenThePageGoes) {
    // Added in an order that is not the sorted one, so the grid cannot pass by keeping the order
    // of arrival.
    track("beta");
    track("Alpha");
    track("gamma");
    auto* music = show<QVEOverviewMusicViewController>();
    EXPECT_EQ(trackTitles(music), QStringList({"Alpha.wav", "beta.wav", "gamma.wav"}));
    music->playMusicButtonPressed(tileAt<QVEMusicCollectionViewItem>(music->musicCollectionView(), 0));
    settle();
    ASSERT_TRUE(music->musicPlayer());
    EXPECT_TRUE(music->musicPlayer()->isPlaying());
    // A negative count means repeating until stopped. The sound lasts 0.2 seconds, so a single
    // pass could be over before the checks.
    EXPECT_LT(music->musicPlayer()->numberOfLoops(), 0);
    EXPECT_TRUE(tileAt<QVEMusicCollectionViewItem>(music->musicCollectionView(), 0)->isPlaying());
    // Pressing another track's button moves playback there and must also reset the first tile.
    // Pressing the button of the track that is playing, as further down, stops it.
    music->playMusicButtonPressed(tileAt<QVEMusicCollectionViewItem>(music->musicCollectionView(), 1));
    settle();
    EXPECT_EQ(music->musicPlayingID(), music->musicInfos().at(1)->documentID());
    EXPECT_FALSE(tileAt<QVEMusicCollectionViewItem>(music->musicCollectionView(), 0)->isPlaying());
    music->playMusicButtonPressed(tileAt<QVEMusicCollectionViewItem>(music->musicCollectionView(), 1));
    settle();
    EXPECT_FALSE(music->musicPlayer()->isPlaying());
    // Started again so that viewWillDisappear has something to stop; the player was already silent
    // after the press before this one.
    music->playMusicButtonPressed(tileAt<QVEMusicCollectionViewItem>(music->musicCollectionView(), 2));
    settle();
    EXPECT_TRUE(music->musicPlayer()->isPlaying());
    music->viewWillDisappear();
    EXPECT_FALSE(music->musicPlayer()->isPlaying());
}

TEST_F(Music, ATrackDroppedOnASceneIsItsMusicAndDeletingTheTrackIsUndone) {
    const QString theme = track("Theme");
    auto* music = show<QVEOverviewMusicViewController>();
    QVEOverviewCollectionView* scenesGrid = music->scenesCollectionView();
    QMimeData mime;
    ASSERT_TRUE(music->writeItem(music->musicCollectionView(), {0, 0}, &mime));
    // The scenes grid takes drops but is no source of drags, so nothing is written for its tiles.
    EXPECT_FALSE(music->writeItem(scenesGrid, {0, 0}, &mime));
    appkit::IndexPath gap{0, 1};
    bool onItem = false;
    // Between two scenes there is nothing to attach music to, so the same path is refused as a gap
    // and accepted once the drop is on the item.
    EXPECT_EQ(music->validateDrop(scenesGrid, &mime, gap, onItem), Qt::IgnoreAction);
    onItem = true;
    EXPECT_EQ(music->validateDrop(scenesGrid, &mime, gap, onItem), Qt::LinkAction);
    EXPECT_TRUE(music->acceptDrop(scenesGrid, &mime, {0, 1}, true));
    settle();
    EXPECT_EQ(document->musicIDForSceneID(scenes.at(1)->documentID()), theme);
    EXPECT_EQ(QVEStoryExport::mobileProjectParameters(*document)
                  ->sceneParametersForIdentifier(scenes.at(1)->documentID())
                  ->musicID(),
              theme);
    auto* orchard = tileAt<QVESceneMusicCollectionViewItem>(scenesGrid, 1);
    // isVisibleTo asks about the label relative to its tile, so the answer does not depend on the
    // page being on screen.
    EXPECT_TRUE(orchard->musicTitleLabel()->isVisibleTo(orchard->view()));
    QMimeData stranger;
    // The right drag type with a payload that names no track: the type alone must not be enough.
    stranger.setData(QVEOverviewMusicViewController::MusicCollectionViewDragType, "elsewhere");
    EXPECT_FALSE(music->acceptDrop(scenesGrid, &stranger, {0, 0}, true));

    // Removes the track from the project but leaves the scene's entry pointing at its ID. The
    // label hides because that ID no longer leads to a track, and undo has just the track to bring
    // back.
    music->deleteMusicButtonPressed(tileAt<QVEMusicCollectionViewItem>(music->musicCollectionView(), 0));
    settle();
    EXPECT_EQ(music->musicCollectionView()->numberOfItems(0), 0);
    // The scene keeps its entry and shows no music.
    EXPECT_EQ(document->musicIDForSceneID(scenes.at(1)->documentID()), theme);
    EXPECT_FALSE(tileAt<QVESceneMusicCollectionViewItem>(scenesGrid, 1)
                     ->musicTitleLabel()
                     ->isVisibleTo(tileAt<QVESceneMusicCollectionViewItem>(scenesGrid, 1)->view()));
    undo->undo();
    music->reloadData();
    settle();
    EXPECT_EQ(music->musicCollectionView()->numberOfItems(0), 1);

    // Unlike deleteMusicButtonPressed, this acts on a scene's tile: it clears the scene's entry.
    music->deleteButtonPressed(tileAt<QVESceneMusicCollectionViewItem>(scenesGrid, 1));
    EXPECT_TRUE(document->musicIDForSceneID(scenes.at(1)->documentID()).isEmpty());
}

// As an author drags: pressed on the track just uploaded, the page reloaded while the button
// is held (as when the window comes back after the open panel), moved onto a scene.
class DraggedMusicPage : public QVEOverviewMusicViewController {
public:
    // The payload of the last drag that was written. It stays empty until the base class accepts
    // an item, so it also tells whether a drag began.
    QByteArray dragged;
    bool writeItem(QVEOverviewCollectionView* view, const appkit::IndexPath& path, QMimeData* mime) override {
        const bool written = QVEOverviewMusicViewController::writeItem(view, path, mime);
        if (written) dragged = mime->data(MusicCollectionViewDragType);
        return written;
    }
};

TEST_F(Music, ATrackJustUploadedDragsOntoASceneThoughThePageReloadsUnderThePress) {
    auto* music = show<DraggedMusicPage>();
    // The mouse events below go through windowHandle(), which is null until the widget has a
    // native window.
    music->show();
    const QString file = folder.filePath("Fresh.wav");
    mediamaker::Sound sound;
    sound.seconds = 0.2;
    ASSERT_TRUE(mediamaker::makeSound(file, sound));
    // The answer has to be waiting before uploadMusic opens its panel.
    dialogs->answerPanel({QUrl::fromLocalFile(file)});
    music->uploadMusic();
    settle();
    ASSERT_EQ(music->musicCollectionView()->numberOfItems(0), 1);
    QWidget* track = tileAt<QVEMusicCollectionViewItem>(music->musicCollectionView(), 0)->view();
    QWidget* night = tileAt<QVESceneMusicCollectionViewItem>(music->scenesCollectionView(), 2)->view();
    // Both points are worked out before the press. The reload in between may replace the tiles, so
    // after it the test uses the points and no longer touches the two widgets.
    const QPoint from = track->mapTo(music, QPoint(20, track->height() - 12));
    const QPoint onNight = night->mapTo(music->scenesCollectionView()->viewport(), night->rect().center());
    QTest::mousePress(music->window()->windowHandle(), Qt::LeftButton, {}, music->mapTo(music->window(), from));
    // Stands for the window becoming active again, between press and move. A press remembered by
    // way of a tile that the reload discards would lose the drag here.
    music->viewControllerDidBecomeKey();
    settle();
    // Thirty pixels each way is well beyond Qt's default drag distance of 10, so the move counts
    // as a drag and not as a shaky click.
    QTest::mouseMove(music->window()->windowHandle(), music->mapTo(music->window(), from + QPoint(30, 30)));
    QTest::mouseRelease(music->window()->windowHandle(), Qt::LeftButton);
    // The drag started with the track; this platform carries no drop, so it is made here.
    ASSERT_FALSE(music->dragged.isEmpty());
    QMimeData mime;
    mime.setData(QVEOverviewMusicViewController::MusicCollectionViewDragType, music->dragged);
    EXPECT_TRUE(music->scenesCollectionView()->performDrop(&mime, onNight));
    settle();
    EXPECT_EQ(document->musicIDForSceneID(scenes.at(2)->documentID()), music->musicInfos().at(0)->documentID());
}

// The reading interface: limits, colours and the live sample.
class ReadingInterface : public overviewtest::OverviewTest {
protected:
    static void SetUpTestSuite() {
        // Registered once for the whole suite, before its first test, so that the font named in
        // the sample test can be found.
        graphics::FontRegistry::shared().registerFontsInFolder(QStringLiteral(QUILLON_SOURCE_DIR "/resources/fonts"));
    }
    void TearDown() override {
        // The current theme is shared by the whole process; left set, it would carry over into
        // later tests. The base TearDown must still be called, since this override replaces it.
        QFNSubtitleTheme::setCurrent(nullptr);
        OverviewTest::TearDown();
    }
    void enter(QLineEdit* field, const QString& text) {
        field->setText(text);
        // setText does not emit editingFinished, so the signal that a user's Return key would
        // cause is sent by hand.
        emit field->editingFinished();
        settle();
    }
};

TEST_F(ReadingInterface, SizesAreKeptWithinTheTextAreasLimits) {
    auto* text = show<QVEOverviewTextViewController>();
    struct Case {
        const char* what;
        QLineEdit* field;
        QString typed;
        qint64 width, height, size;
    };
    // The rows build on each other, so their order matters. The expected limits follow the font
    // size: width from 7 times the size to 800, height from the size itself to 800. At size 12 the
    // least width is 84 and the least height 12. Typing 100 gives size 80, which pushes the width
    // up to 7 * 80 = 560 and the height to 80. Going down to size 5 leaves both, as they are still
    // above the new minimums of 35 and 5. Text that is no number keeps the stored value.
    const std::vector<Case> cases = {
        {"wide", text->textAreaWidthField(), "1000", 800, 200, 12},
        {"narrow", text->textAreaWidthField(), "50", 84, 200, 12},
        {"not a number", text->textAreaWidthField(), "wide", 84, 200, 12},
        {"tall", text->textAreaHeightField(), "1000", 84, 800, 12},
        {"low", text->textAreaHeightField(), "5", 84, 12, 12},
        {"big font", text->fontSizeField(), "100", 560, 80, 80},
        {"small font", text->fontSizeField(), "2", 560, 80, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(c.field, c.typed);
        EXPECT_EQ(document->textInterfaceWidth(), c.width);
        EXPECT_EQ(document->textInterfaceHeight(), c.height);
        EXPECT_EQ(document->textInterfaceFontSize(), c.size);
        // The width field is checked in the font rows too: a larger font must rewrite it although
        // the user typed elsewhere.
        EXPECT_EQ(text->textAreaWidthField()->text(), QString::number(c.width)); // shown as stored
    }
}

TEST_F(ReadingInterface, OnlySixHexadecimalDigitsAreAColour) {
    struct Case {
        QString text;
        std::optional<QColor> color;
    };
    // Outer spaces, a leading # and lower case are accepted. "12GGGG" would fool a parser that
    // stops at the first bad character, "+12345" has six characters but one is a sign that number
    // parsers accept, and "#ABCDEF0" has seven digits.
    const std::vector<Case> cases = {
        {" #1a2b3c ", QColor(0x1A, 0x2B, 0x3C)},
        {"FFFFFF", QColor(Qt::white)},
        {"GGGGGG", std::nullopt},
        {"12GGGG", std::nullopt},
        {"abc", std::nullopt},
        {"#ABCDEF0", std::nullopt},
        {"+12345", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVEOverviewTextViewController::hexStringToColor(c.text), c.color) << c.text.toStdString();

    auto* text = show<QVEOverviewTextViewController>();
    // A refused text is replaced by the stored colour, and the document must not be marked as
    // edited. An accepted one comes back in a single form, with # and capitals.
    enter(text->fontColorField(), "12GGGG");
    EXPECT_EQ(text->fontColorField()->text(), "#000000");
    EXPECT_EQ(document->textInterfaceFontColor(), QColor(Qt::black));
    EXPECT_FALSE(document->isDocumentEdited());
    enter(text->highlightedFontColorField(), " #1a2b3c ");
    EXPECT_EQ(text->highlightedFontColorField()->text(), "#1A2B3C");
    EXPECT_EQ(document->textInterfaceHighlightFontColor(), QColor(0x1A, 0x2B, 0x3C));
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(ReadingInterface, TheSampleHasTheAreasSizeAndBreaksItsLinesAsThePlayerDoes) {
    document->setTextInterfaceFontName("RobotoSlab-Light");
    // Set before the page loads, and within the limits for size 16, whose least width is 7 * 16 =
    // 112, so the page has no reason to change them. The narrow area forces the text to wrap.
    document->setTextInterfaceWidth(150);
    document->setTextInterfaceHeight(60);
    document->setTextInterfaceFontSize(16);
    // Forgets the edits made by the setters above, so the later check shows whether the page
    // itself made one.
    document->clearEdited();
    auto* text = show<QVEOverviewTextViewController>();
    foundation::MainQueue::main().drain();
    const QFNReadingUITextRef& sample = text->displayedText();
    EXPECT_EQ(sample->size(), QSizeF(150, 60));
    QStringList lines;
    // Glyph positions are used as character positions, which holds while each character has one
    // glyph. The pieces serve the line count and the failure message.
    for (const foundation::Range& range : sample->lineFragmentGlyphRanges())
        lines << QVEOverviewTextViewController::SampleText.mid(qsizetype(range.location), qsizetype(range.length));
    // With a single line, the comparison with the player below would say nothing about where lines
    // break.
    ASSERT_GT(lines.size(), 1);

    // The player's reading text for the same settings.
    auto player = QFNReadingUIText::readingText(QSizeF(150, 60), graphics::Image());
    foundation::MainQueue::main().drain();
    player->setText(QVEOverviewTextViewController::SampleText, {10, 5}, false, 0);
    EXPECT_EQ(sample->lineFragmentGlyphRanges(), player->lineFragmentGlyphRanges()) << lines.join('|').toStdString();
    EXPECT_FALSE(document->isDocumentEdited());
    // Drawn: the panel shows more than its fill.
    const QImage shot = text->previewView()->grab().toImage();
    // A plain fill would give a single colour; the softened edges of drawn letters add many
    // shades. Every second pixel each way is enough to find more than ten.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 10) << shot.width() << "x" << shot.height();

    // The interface starts on, so this click turns it off for the story, which must disable the
    // size fields and the scenes' own switches alike.
    text->enableTextInterfaceButton()->click();
    settle();
    EXPECT_FALSE(text->textAreaWidthField()->isEnabled());
    EXPECT_FALSE(tileAt<QVESceneTextInterfaceCollectionViewItem>(text->scenesCollectionView(), 0)
                     ->textInterfaceButton()
                     ->isEnabled());
}

TEST_F(ReadingInterface, SceneTogglesAndTheBackgroundChoiceAreStored) {
    auto* text = show<QVEOverviewTextViewController>();
    auto* meadow = tileAt<QVESceneTextInterfaceCollectionViewItem>(text->scenesCollectionView(), 0);
    // Off at first, and the tile says so.
    EXPECT_EQ(meadow->textInterfaceButton()->text(), "Reading Interface: off");
    meadow->textInterfaceButton()->click();
    // Read without settle(): the click itself has to store the setting and change the tile's
    // wording.
    EXPECT_TRUE(document->textInterfaceEnabledForSceneID(scenes.first()->documentID()));
    EXPECT_EQ(meadow->textInterfaceButton()->text(), "Reading Interface");
    QImage panel(200, 50, QImage::Format_ARGB32);
    panel.fill(Qt::yellow);
    ASSERT_TRUE(panel.save(folder.filePath("panel.png")));
    text->importTextInterfaces({QUrl::fromLocalFile(folder.filePath("panel.png"))});
    // An accepted picture raises no alert; the upload test shows the other case, where a refused
    // file is named.
    EXPECT_TRUE(dialogs->shown().isEmpty());
    text->textInterfaceSelection(text->textInterfaceButtonCollection().last());
    EXPECT_TRUE(text->textInterfaceButtonCollection().last()->isChosen());
    EXPECT_FALSE(text->textInterfaceButtonCollection().first()->isChosen());
    // The choice must reach the export as a picture name, not just as a mark on the button.
    EXPECT_EQ(QVEStoryExport::mobileProjectParameters(*document)->textInterfaceBackgroundImageName(),
              "Reading Interface Background");
    EXPECT_FALSE(text->textInterfaceButtonCollection().last()->image().isNull());
}

} // namespace
