/*
 * Drives the curve editor through its preset buttons and its two drag handles, and checks the
 * points it stores, the handles it places and the values it reports. A value is a list of two
 * points in the unit square, which the editor maps onto the grid's content rectangle with y
 * growing upwards. User actions end in a report to the observer, while values set from code do
 * not. The last two tests cover the layout of the preset row and the pixels of the grid view.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/controls/QVEIconButton.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/customdrawn/QVECurveEditor.h>
#include <editor/widgets/customdrawn/QVECurveEditorGridView.h>
#include <editor/widgets/desktop/ViewAdditions.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <tests/editor/widgets/observer_recorder.h>
#include <tests/editor/widgets/test_input.h>

#include <cmath>

namespace {

// An editor whose grid is 200 x 140 (content 190 x 130), observed.
struct Editor {
    QVECurveEditor editor;
    ObserverRecorder observer;
    Editor() {
        appkit::setFrameSize(&editor, {200, 140 + editor.controlsSectionHeight()});
        // Gives the editor its key and starting points. This leaves calls empty, which the tests
        // rely on when they expect exactly one report after the first click.
        observer.configureControl(editor, QStringLiteral("timing"), false, {},
                                  QVariantList{QPointF(0.25, 0.1), QPointF(0.25, 1.0)});
    }
    QVariant value() const { return editor.standardizedValue(); }
};

QVariant points(QPointF a, QPointF b) { return QVariantList{a, b}; }

TEST(CurveEditor, PresetsSetBothPointsAndReportOnce) {
    struct Case {
        QVECurveEditor::Preset preset;
        const char* title;
        QPointF start, end;
    };
    for (const Case& c : {Case{QVECurveEditor::Linear, "Linear", {0, 0}, {1, 1}},
                          Case{QVECurveEditor::Ease, "Ease", {0.42, 0}, {0.58, 1}},
                          Case{QVECurveEditor::EaseIn, "Ease-In", {0.42, 0}, {1, 1}},
                          Case{QVECurveEditor::EaseOut, "Ease-Out", {0, 0}, {0.58, 1}}}) {
        Editor e;
        EXPECT_EQ(e.editor.presetLabel(c.preset)->text(), QString::fromLatin1(c.title));
        test_input::click(e.editor.presetButton(c.preset));
        ASSERT_EQ(e.observer.calls.size(), 1u) << c.title;
        EXPECT_EQ(e.observer.calls[0].value, points(c.start, c.end)) << c.title;
        EXPECT_EQ(e.observer.calls[0].key, QStringLiteral("timing"));
        // Redrawn: the handle on the point, to the whole point its frame rounds to.
        const QPointF off = center(e.editor.endControlView()) - e.editor.pointFromNormalizedPoint(c.end);
        // The handle's frame sits on whole points, so its centre may be up to half a point off.
        // For Ease the end x is 5 + 0.58 * 190 = 115.2, and the 10 wide handle starts at 110
        // instead of 110.2.
        EXPECT_LE(std::max(std::abs(off.x()), std::abs(off.y())), 0.5) << c.title;
    }
}

// With a content origin of 5 and a size of 190 x 130, (0.25, 0.1) maps to 5 + 47.5 = 52.5 and 5 +
// 13 = 18. The way back clamps, so (-20, 400) becomes (0, 1).
TEST(CurveEditor, MapsTheUnitSquareOntoTheGridsContent) {
    Editor e;
    EXPECT_EQ(appkit::frame(e.editor.gridView()), QRectF(0, 0, 200, 140));
    EXPECT_EQ(e.editor.gridView()->contentRect(), QRectF(5, 5, 190, 130));
    EXPECT_EQ(e.editor.pointFromNormalizedPoint({0.25, 0.1}), QPointF(52.5, 18));
    EXPECT_EQ(appkit::frame(e.editor.startControlView()), QRectF(48, 13, 10, 10)) << "47.5 rounds to 48";
    EXPECT_EQ(e.editor.normalizePoint({52.5, 18}), QPointF(0.25, 0.1));
    EXPECT_EQ(e.editor.normalizePoint({-20, 400}), QPointF(0, 1));
    EXPECT_EQ(e.editor.suggestedHeightForWidth(200), 200 + e.editor.controlsSectionHeight());
    // The 36 is made up of 6 above the button, the button's 24 and 6 between button and label.
    EXPECT_EQ(e.editor.controlsSectionHeight(),
              appkit::frame(e.editor.presetLabel(QVECurveEditor::Linear)).height() + 36);
}

TEST(CurveEditor, DraggingAHandleClampsToTheSquareAndReportsAtMouseUp) {
    Editor e;
    QVEClickView* handle = e.editor.endControlView();
    const QPointF middle(5, 5);
    test_input::mouse(handle, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    // Far right of and below the grid (the handle is flipped: y grows downwards).
    test_input::mouse(handle, QEvent::MouseMove, middle + QPointF(400, 400), Qt::LeftButton);
    EXPECT_EQ(e.editor.endControlPoint(), QPointF(1, 0));
    EXPECT_EQ(center(handle), QPointF(195, 5)) << "centred on the content's corner";
    EXPECT_TRUE(e.observer.calls.empty()) << "a drag does not report";
    // The position is local to the handle, which has moved, so this releases at its new centre and
    // the reported point is still (1, 0).
    test_input::mouse(handle, QEvent::MouseButtonRelease, middle, Qt::NoButton);
    ASSERT_EQ(e.observer.calls.size(), 1u);
    EXPECT_EQ(e.observer.calls[0].value, points({0.25, 0.1}, {1, 0}));

    // A click without a drag still reports the unchanged value.
    test_input::click(e.editor.startControlView(), middle);
    ASSERT_EQ(e.observer.calls.size(), 2u);
    EXPECT_EQ(e.observer.calls[1].value, points({0.25, 0.1}, {1, 0}));
}

TEST(CurveEditor, ValuesAreStoredAsGivenAndOtherShapesIgnored) {
    Editor e;
    // Clamping belongs to the drag, not to the setter. A y of 1.4 lands at 5 + 1.4 * 130 = 187, so
    // the handle's frame starts at 182, beyond the grid's 140.
    e.editor.setStandardizedValue(points({0.5, 1.4}, {1, 1}));
    EXPECT_EQ(e.editor.startControlPoint(), QPointF(0.5, 1.4)) << "not clamped";
    EXPECT_GT(appkit::frame(e.editor.startControlView()).top(), 140) << "above the grid";
    for (const QVariant& ignored : {QVariant(QVariantList{QPointF(0, 0), QPointF(0, 0), QPointF(0, 0)}),
                                    QVariant(QStringLiteral("ease")), QVariant(QVariantList{1, 2})})
        e.editor.setStandardizedValue(ignored);
    // A list of three points, a string and a pair of plain numbers each leave the earlier points
    // in place, not a cleared or half-replaced value.
    EXPECT_EQ(e.value(), points({0.5, 1.4}, {1, 1}));
    EXPECT_TRUE(e.observer.calls.empty());
}

TEST(CurveEditor, NoValueHidesTheCurveWhilePresetsStillReport) {
    Editor e;
    e.editor.setStandardizedValue(QVariant());
    EXPECT_FALSE(e.editor.isCurveShown());
    EXPECT_TRUE(e.editor.startControlView()->isHidden());
    // The preset changes the stored points and reports them, but does not bring back a curve
    // hidden by an invalid value.
    test_input::click(e.editor.presetButton(QVECurveEditor::Ease));
    ASSERT_EQ(e.observer.calls.size(), 1u);
    EXPECT_EQ(e.editor.startControlPoint(), QPointF(0.42, 0));
    EXPECT_FALSE(e.editor.isCurveShown()) << "still hidden";
    // The multiple-values flag re-applies the editor's own points, which shows them.
    e.editor.setHasMultipleValues(true);
    EXPECT_TRUE(e.editor.isCurveShown());
    EXPECT_FALSE(e.editor.startControlView()->isHidden());
}

TEST(CurveEditor, PresetRowIsCentredUnderTheGrid) {
    QVECurveEditor editor;
    appkit::setFrameSize(&editor, {250, 300});
    const double gridBottom = 300 - editor.controlsSectionHeight();
    // Four buttons of 24 at a step of 48 take 3 * 48 + 24 = 168, which leaves (250 - 168) / 2 = 41
    // on the left.
    const double xs[] = {41, 89, 137, 185}; // 41 to 209 around the middle 125
    for (int i = 0; i < 4; ++i) {
        // The cast relies on the presets being numbered 0 to 3 in the order of the row.
        const auto preset = QVECurveEditor::Preset(i);
        const QRectF button = appkit::frame(editor.presetButton(preset));
        EXPECT_EQ(button, QRectF(xs[i], gridBottom + 6, 24, 24)) << i;
        const QRectF label = appkit::frame(editor.presetLabel(preset));
        EXPECT_NEAR(label.center().x(), button.center().x(), 0.5);
        EXPECT_EQ(label.top(), button.bottom() + 6);
    }
}

TEST(CurveEditor, GridIsDrawnInsideItsInset) {
    QVECurveEditorGridView grid;
    appkit::setFrameSize(&grid, {200, 140});
    const QImage img = test_input::render(grid);
    EXPECT_EQ(img.pixelColor(2, 2).alpha(), 0) << "the inset stays clear";
    EXPECT_EQ(img.pixelColor(12, 12), QVEStyle::mainButtonColor());
    // Lines every 19 points across and 13 up, from x 5 and (y up) 5.
    EXPECT_EQ(img.pixelColor(5, 70), QVEStyle::gridLineColor());
    EXPECT_EQ(img.pixelColor(24, 70), QVEStyle::gridLineColor());
    // Image rows count downwards. The second line lies at 5 + 13 = 18 from the bottom and fills 18
    // to 19, which is row 140 - 19 = 121. Column 12 falls between the vertical lines at 5 and 24,
    // so the colour comes from the horizontal one.
    EXPECT_EQ(img.pixelColor(12, 140 - 6 - 13), QVEStyle::gridLineColor());
    EXPECT_EQ(img.pixelColor(195, 70), QVEStyle::gridLineColor()) << "the last line at 195.5";
}

} // namespace
