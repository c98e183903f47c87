// The sprite-sheet preview's grid and counts, and the sprite-tile control around it.

#include <platform/appkit/geometry.h>
#include <editor/inspector/QVELayerSpriteTileControl.h>
#include <editor/inspector/QVESpriteTilePreview.h>
#include <editor/inspector/QVESpriteTilePreviewOverlay.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVEPopUpButton.h>
#include <editor/widgets/controls/QVERadioButton.h>

#include <gtest/gtest.h>

#include <QImage>

#include <tests/editor/inspector/recording_observer.h>

namespace {

// Takes the button as a QAbstractButton so that click() is looked up there. Qt's click() runs the
// same signals as a press by hand, and does nothing on a disabled button.
void press(QAbstractButton* button) { button->click(); }

using Grid = QVESpriteTilePreviewOverlay::Grid;

// Ten tiles in 3 rows need 10 / 3 rounded up, so 4 columns of 45 and rows of 43.33. Each line is
// rounded to a whole point and then moved by half: 43.33 gives 43.5, 86.67 gives 87.5. The 12
// cells leave 2 over, listed from the last one backwards, hence x 135 before x 90.
TEST(SpriteTileGrid, LinesSitOnPixelCentresAndTheCellsPastTheLastTileAreShaded) {
    const QRectF bounds(0, 0, 180, 130);
    const Grid ten = QVESpriteTilePreviewOverlay::grid(bounds, 10, 3);
    EXPECT_EQ(ten.rowLines, (QList<double>{43.5, 87.5}));
    EXPECT_EQ(ten.columnLines, (QList<double>{45.5, 90.5, 135.5})) << "4 columns";
    ASSERT_EQ(ten.emptyCells.size(), 2);
    EXPECT_EQ(ten.emptyCells[0], QRectF(135, 130.0 * 2 / 3, 45, 130.0 / 3));
    EXPECT_EQ(ten.emptyCells[1], QRectF(90, 130.0 * 2 / 3, 45, 130.0 / 3));

    // Six tiles in 5 rows make 2 columns, so 10 cells with 4 over. With rows 26 high, these fill
    // the last two rows, counted from zero, and none may start above y 78.
    const Grid six = QVESpriteTilePreviewOverlay::grid(bounds, 6, 5);
    EXPECT_EQ(six.columnLines, QList<double>{90.5});
    ASSERT_EQ(six.emptyCells.size(), 4);
    for (const QRectF& cell : six.emptyCells) EXPECT_GE(cell.y(), 3 * 26.0 - 1e-9) << "rows 3 and 4";

    // Only inner borders count as lines, so a single cell has none.
    const Grid one = QVESpriteTilePreviewOverlay::grid(bounds, 1, 1);
    EXPECT_TRUE(one.rowLines.isEmpty() && one.columnLines.isEmpty() && one.emptyCells.isEmpty());
    // Zero counts reach the same column division as the others and must come back with no columns
    // and no shading.
    const Grid zero = QVESpriteTilePreviewOverlay::grid(bounds, 0, 0);
    EXPECT_TRUE(zero.columnLines.isEmpty() && zero.emptyCells.isEmpty());

    // A count typed by mistake draws no more lines than there are points.
    const Grid huge = QVESpriteTilePreviewOverlay::grid(bounds, 4'000'000'000ULL, 1);
    // One row would mean 4 billion columns in 180 points. The bound follows the width and not the
    // count, which keeps the list small enough to build and paint.
    EXPECT_LE(huge.columnLines.size(), 182);
}

// Paints the overlay over a flat mid grey, so that lighter pixels can only come from the lines and
// darker ones only from the shading.
TEST(SpriteTileGrid, DrawsWhiteDashesAndDarkensTheEmptyCells) {
    QWidget backdrop;
    backdrop.setAutoFillBackground(true);
    QPalette grey = backdrop.palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    backdrop.setPalette(grey);
    backdrop.resize(180, 130);
    auto* overlay = new QVESpriteTilePreviewOverlay(&backdrop);
    overlay->setGeometry(0, 0, 180, 130);
    overlay->setTileCount(10);
    overlay->setRowCount(3);
    const QImage shot = backdrop.grab().toImage();
    int white = 0;
    // A one-point line centred on 45.5 fills pixel column 45 exactly, without smearing into its
    // neighbours. Each bright pixel adds one, so a solid line would come near 130 and a missing
    // one to 0.
    for (int y = 0; y < 130; ++y) white += shot.pixelColor(45, y).lightness() > 230; // the line at x 45.5
    EXPECT_GT(white, 40);
    EXPECT_LT(white, 100) << "dashed, not solid";
    // x 160 lies in the fourth column and y 110 in the third row, the twelfth cell. The point at x
    // 20 is in the same row but in the ninth cell, which still holds a tile.
    EXPECT_LT(shot.pixelColor(160, 110).lightness(), 110) << "the last cell is shaded";
    EXPECT_EQ(shot.pixelColor(20, 110), QColor(128, 128, 128)) << "a tile's cell is not";
}

// The count fields live outside the preview and are handed to it, so the tests can watch both
// directions: values the preview writes into them, and edits it passes on to the observer under
// its own key.
struct PreviewTest : ::testing::Test {
    PreviewTest() {
        preview.setTileControl(&tiles);
        preview.setRowControl(&rows);
        preview.setControlDelegate(&observer);
        preview.setKey(QStringLiteral("spriteTiles"));
    }
    QVESpriteTilePreview preview;
    QVENumberTextField tiles, rows;
    RecordingObserver observer;
};

TEST_F(PreviewTest, BindsItsFieldsAndReportsBothCounts) {
    EXPECT_EQ(appkit::frame(&preview).size(), QSizeF(180, 130));
    EXPECT_EQ(tiles.key(), QStringLiteral("tile count"));
    // The key speaks of columns, but an edit arriving under it sets rows(), as the steps below
    // show.
    EXPECT_EQ(rows.key(), QStringLiteral("column count"));
    EXPECT_EQ(tiles.standardizedValue().toDouble(), 1);

    // The list holds the tile count first and the row count second. Setting it fills the fields
    // but is no edit, so nothing is reported; otherwise loading a layer would look like a change
    // by the author.
    preview.setStandardizedValue(QVariantList{4, 2});
    EXPECT_EQ(preview.tiles(), 4u);
    EXPECT_EQ(rows.standardizedValue().toDouble(), 2);
    EXPECT_TRUE(observer.reports.isEmpty());

    // Calls the handler directly, as a field does after an edit. The report carries both counts,
    // so the untouched 2 travels with the new 8.
    preview.updatedControl(&tiles, 8.0, QStringLiteral("tile count")); // the author types 8
    ASSERT_EQ(observer.reports.size(), 1);
    EXPECT_EQ(observer.reports[0].value, (QVariantList{8ULL, 2ULL}));
    EXPECT_EQ(observer.reports[0].key, QStringLiteral("spriteTiles"));

    // Zero is raised to 1 and written back to the field, and still counts as an edit: it is the
    // second report. The text after it is dropped and adds no third.
    preview.updatedControl(&rows, 0.0, QStringLiteral("column count"));
    EXPECT_EQ(preview.rows(), 1u) << "no zero rows";
    EXPECT_EQ(rows.standardizedValue().toDouble(), 1);
    preview.updatedControl(&rows, QStringLiteral("three"), QStringLiteral("column count"));
    EXPECT_EQ(observer.reports.size(), 2);

    // Too few entries, too many, a negative count and a plain string are each refused whole, so 8
    // and 1 from the edits above remain.
    for (const QVariant& wrong : {QVariant(QVariantList{4}), QVariant(QVariantList{4, 2, 1}),
                                  QVariant(QVariantList{-4, 2}), QVariant(QStringLiteral("4 2"))})
        preview.setStandardizedValue(wrong);
    EXPECT_EQ(preview.standardizedValue(), (QVariantList{8ULL, 1ULL}));
}

TEST_F(PreviewTest, TheGridCoversTheFittedSheet) {
    EXPECT_EQ(appkit::frame(preview.overlayView()), QRectF(0, 0, 180, 130));
    QImage sheet(400, 200, QImage::Format_ARGB32);
    sheet.fill(Qt::red);
    // The same setter takes a sheet or a pair of counts and tells them apart by the variant's
    // type. A 400 by 200 sheet scales by 180 / 400 = 0.45 to 180 by 90, and centring it in 130
    // leaves 20 at the top and bottom.
    preview.setStandardizedValue(sheet);
    EXPECT_EQ(appkit::frame(preview.overlayView()), QRectF(0, 20, 180, 90));
    preview.setStandardizedValue(QVariant());
    EXPECT_TRUE(preview.image().isNull()) << "the next layer without a sheet shows none";
    EXPECT_EQ(appkit::frame(preview.overlayView()), QRectF(0, 0, 180, 130));
}

TEST(SpriteTileControl, LaysOutFromTheCentreLineAndSwitchesPlaythrough) {
    QVELayerSpriteTileControl control;
    // The preview starts at 190 and is 180 wide, which makes 370 the least width; asking for 300
    // gives the same places. Using one control for both passes also shows that a second layout
    // does not shift anything.
    for (double width : {370.0, 300.0}) {
        const QSizeF size = control.resizeInSize({width, 0});
        EXPECT_GE(size.width(), 370);
        EXPECT_EQ(appkit::frame(control.tilePreview()), QRectF(190, 20, 180, 130));
        EXPECT_EQ(appkit::frame(control.tileLabel()).topLeft(), QPointF(14, 34));
        EXPECT_EQ(appkit::frame(control.tileField()).x(), 99);
    }
    EXPECT_EQ(control.keyedReceivers().value(QStringLiteral("spriteTiles")), control.tilePreview());
    EXPECT_EQ(control.linkedImageDisplayingControls(), QVEControlList{control.tilePreview()});

    // Each radio switches the other off and swaps which setting can be edited. Both directions are
    // pressed, so the result does not hang on the state the control starts in.
    press(control.manualRadio());
    EXPECT_EQ(control.autoRadio()->state(), QVEButton::Off);
    EXPECT_FALSE(control.autoChoreography()->isEnabled());
    EXPECT_TRUE(control.manualField()->isEnabled());
    press(control.autoRadio());
    EXPECT_EQ(control.manualRadio()->state(), QVEButton::Off);
    EXPECT_TRUE(control.autoChoreography()->isEnabled());
    EXPECT_FALSE(control.manualField()->isEnabled());
    EXPECT_EQ(control.autoChoreography()->itemTitles(), (QStringList{"Sequential", "Autoreversing"}));
}

} // namespace
