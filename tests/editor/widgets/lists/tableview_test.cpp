/*
 * Covers the table view with its row and cell views: colours, selection, drags, reuse and above
 * all painting. A row normally paints its cell, and the table its rows, so child widgets have
 * their own updates switched off; many tests therefore render a part alone and compare it pixel by
 * pixel with the same part drawn by its parent. Others count paint or move events around one
 * change, after letting pending events run. A cell also holds its title, thumbnail and badge
 * itself and hands them to its field and labels when these are asked for, which makes the order of
 * reads matter in several tests.
 */
#include <platform/appkit/pasteboard.h>
#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/lists/QVETableCellView.h>
#include <editor/widgets/lists/QVETableContextualMenu.h>
#include <editor/widgets/lists/QVETableRowView.h>
#include <editor/widgets/lists/QVETableView.h>
#include <editor/widgets/theme/ColorAdditions.h>
#include <editor/widgets/theme/ListImages.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QSet>
#include <QUrl>

#include <tests/editor/widgets/test_input.h>

#include <algorithm>
#include <functional>

namespace {

// Serves as data source and delegate at once. onSelection lets a test run code inside the
// notification, for instance a reload from within a reload.
struct Rows : QVETableViewDataSource, QVETableViewDelegate {
    int count = 4;
    int selectionChanges = 0;
    std::function<void(QVETableView*)> onSelection;
    int numberOfRowsInTableView(QVETableView*) override { return count; }
    QVariant objectValueForRow(QVETableView*, int row) override { return QStringLiteral("Row %1").arg(row); }
    void tableViewSelectionDidChange(QVETableView* table) override {
        ++selectionChanges;
        // Calling an empty std::function throws, and most tests leave this one unset.
        if (onSelection) onSelection(table);
    }
};

// A table of 33-point rows in a 200 x 300 window, shown.
struct Shown {
    // The order of members matters: rows is destroyed last, after the window and the table it
    // owns, which points to rows. The window must also exist before the table is created in it.
    Rows rows;
    QWidget window;
    QVETableView* table;
    explicit Shown(int count = 4) : table(new QVETableView(&window)) {
        rows.count = count;
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window.resize(200, 300);
        table->setGeometry(0, 0, 200, 300);
        table->reloadData();
        // Setting up the table reports a selection too, as a reload always does, so the count
        // starts again from zero here.
        rows.selectionChanges = 0;
        test_input::present(window);
    }
    QPoint rowCentre(int row) const { return table->rectOfRow(row).center(); }
    void press(int row, Qt::MouseButton button = Qt::LeftButton) { pressAt(rowCentre(row), button); }
    // Sends a press and its release straight to the viewport, in viewport coordinates. The release
    // carries no held buttons, as a real one would after the last button goes up.
    void pressAt(QPoint pos, Qt::MouseButton button) {
        QMouseEvent e(QEvent::MouseButtonPress, pos, table->viewport()->mapToGlobal(pos), button, button,
                      Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &e);
        QMouseEvent up(QEvent::MouseButtonRelease, pos, table->viewport()->mapToGlobal(pos), button, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &up);
    }
};

TEST(TableView, RowsTakeTheDefaultThenTheSetColoursAndTheThemePairIsEmptiedAfterDrawing) {
    Shown s(3);
    EXPECT_EQ(s.table->rowViewAtRow(0)->backgroundColor(), QVEStyle::rowAlternatingColorOddDefault());
    EXPECT_EQ(s.table->rowViewAtRow(1)->backgroundColor(), QVEStyle::rowAlternatingColorEvenDefault());

    const QColor odd(0x10, 0x20, 0x30), even(0x40, 0x50, 0x60);
    s.table->setOddRowColor(odd);
    s.table->setEvenRowColor(even);
    // Rows count from zero but colours from one, so rows 0 and 2 are odd and row 1 is even.
    for (int row = 0; row < 3; ++row) EXPECT_EQ(s.table->rowViewAtRow(row)->backgroundColor(), row % 2 ? even : odd);

    // Rows and the empty part below them: the stripes there come from the theme pair,
    // which holds the table's colours only while the background draws.
    const QImage img = s.table->grab().toImage();
    EXPECT_EQ(img.pixelColor(100, 16), odd);
    EXPECT_EQ(img.pixelColor(100, 33 + 16), even);
    // Three rows of 33 end at 99. Heights 115 and 148 are the middles of a fourth and fifth
    // stripe, which carry on the alternation.
    EXPECT_EQ(img.pixelColor(100, 3 * 33 + 16), even);
    EXPECT_EQ(img.pixelColor(100, 4 * 33 + 16), odd);
    // The pair is shared by all lists, so it has to be empty again once the drawing is done; a
    // table without colours of its own would otherwise take these.
    EXPECT_FALSE(QVEStyle::rowAlternatingColorOdd());
    EXPECT_FALSE(QVEStyle::rowAlternatingColorEven());

    // The source shrinks before the table is told, so that both agree on two rows if the table
    // asks for the count during the removal.
    s.rows.count = 2;
    s.table->removeRowsAtIndexes({2});
    EXPECT_EQ(s.table->numberOfRows(), 2);
    EXPECT_FALSE(QVEStyle::rowAlternatingColorOdd());
    EXPECT_FALSE(QVEStyle::rowAlternatingColorEven());
}

TEST(TableView, TargetRowsFollowTheClickedRowAndAClickBelowTheRowsChangesNothing) {
    Shown s(6);
    s.table->selectRowIndexes({2, 3}, false);
    EXPECT_EQ(s.table->targetRowIndexes(), (QList<int>{2, 3})); // no clicked row yet
    // Row 3 is part of the selection, so the menu would act on the whole of it. Row 5 below is
    // not, and stands alone without changing what is selected.
    s.press(3, Qt::RightButton);
    EXPECT_EQ(s.table->targetRowIndexes(), (QList<int>{2, 3}));
    s.press(5, Qt::RightButton);
    EXPECT_EQ(s.table->targetRowIndexes(), (QList<int>{5}));
    EXPECT_EQ(s.table->selectedRowIndexes(), (QList<int>{2, 3})); // a right click selects nothing

    // Six rows end at 198, so y 238 is below them but still in the 300-point table. Selection and
    // clicked row both stay as the last click on a row left them.
    s.pressAt({100, 6 * 33 + 40}, Qt::LeftButton);
    EXPECT_EQ(s.table->selectedRowIndexes(), (QList<int>{2, 3}));
    EXPECT_EQ(s.table->clickedRow(), 5);

    s.rows.selectionChanges = 0;
    s.press(1);
    EXPECT_EQ(s.table->selectedRowIndexes(), QList<int>{1});
    // The press and the release together count as one change.
    EXPECT_EQ(s.rows.selectionChanges, 1);
}

TEST(TableView, ReloadKeepsTheSelectionAndReportsOnceEvenWhenTheDelegateReloadsAgain) {
    Shown s(5);
    s.table->selectRowIndexes({1, 4}, false);
    s.rows.selectionChanges = 0;
    s.table->reloadData();
    EXPECT_EQ(s.rows.selectionChanges, 1); // the selection did not change, it is told anyway
    EXPECT_EQ(s.table->selectedRowIndexes(), (QList<int>{1, 4}));

    s.rows.count = 3; // row 4 is gone
    // The delegate reloads while it is being told of a reload. The count goes from 1 to 2 and no
    // further: the inner reload must not report again, or the two would call each other without
    // end.
    s.rows.onSelection = [](QVETableView* table) { table->reloadData(); };
    s.table->reloadData();
    EXPECT_EQ(s.rows.selectionChanges, 2);
    // Row 1 survives and row 4, beyond the new count of 3, is dropped.
    EXPECT_EQ(s.table->selectedRowIndexes(), QList<int>{1});
}

QMimeData* filesFromElsewhere() {
    // The caller owns the returned data.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"))});
    return data;
}

TEST(TableView, DragsFromOutsideAreLinkedAndForeignRowPayloadsRefused) {
    Shown s;
    EXPECT_EQ(
        s.table->registeredDraggedTypes(),
        (QStringList{appkit::PasteboardTypeFileURL, QStringLiteral("com.quillon.QVETableViewModelOrderedDataSetKey"),
                     QStringLiteral("com.quillon.QVETableViewRowIndexes")}));
    // Takes ownership of the data and frees it after the event has been handled, since the event
    // only points to it. Returns whether the drag was accepted and with which action.
    auto enter = [&](QMimeData* data) {
        std::unique_ptr<QMimeData> own(data);
        QDragEnterEvent e(s.rowCentre(1), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(s.table->viewport(), &e);
        return std::make_pair(e.isAccepted(), e.dropAction());
    };
    // Copy, move and link are all on offer; files from another program must come out as a link.
    EXPECT_EQ(enter(filesFromElsewhere()), std::make_pair(true, Qt::LinkAction));

    // The same files with the local mark: nothing but the mark differs, so it is what keeps the
    // proposed copy from turning into a link.
    QMimeData* local = filesFromElsewhere();
    QVEListView::markAsLocalDrag(local);
    EXPECT_EQ(enter(local), std::make_pair(true, Qt::CopyAction)); // the proposed operation

    // Builds the same row payload with or without the local mark, so that the two results below
    // differ for that reason alone.
    auto rows = [](bool mark) {
        auto* data = new QMimeData;
        data->setData(appkit::Pasteboard::mimeTypeFor(QVETableViewRowIndexes), "rows");
        if (mark) QVEListView::markAsLocalDrag(data);
        return data;
    };
    EXPECT_FALSE(enter(rows(false)).first);
    EXPECT_TRUE(enter(rows(true)).first);

    auto* plain = new QMimeData;
    plain->setText(QStringLiteral("text"));
    EXPECT_FALSE(enter(plain).first);

    // Decoding checks the mark again by itself, apart from the drag events: without it the result
    // is an invalid value and the error says why.
    std::unique_ptr<QMimeData> foreign(rows(false));
    foundation::Error error;
    EXPECT_FALSE(QVEListView::decodeDraggedRows(foreign.get(), QVETableViewRowIndexes, {}, &error).isValid());
    EXPECT_FALSE(error.message().isEmpty());
}

// Counts its background paints, the sign that the row really drew, and otherwise draws as usual.
struct CountingRow : QVETableRowView {
    int paints = 0;
    using QVETableRowView::QVETableRowView;
    void drawBackground(appkit::Painter& p, const QRectF& r) override {
        ++paints;
        QVETableRowView::drawBackground(p, r);
    }
};

// A window holding one grey row and a cell placed as a list places it: inside the row, or
// (inRow false) beside it in the window, painting itself.
template <class Row = QVETableRowView> struct RowWithCell {
    // Owns the row and the cell through Qt's parent links, so the two plain pointers are valid as
    // long as this object is.
    QWidget window;
    Row* row;
    QVETableCellView* cell;
    // By default the cell starts at 16 and is 244 wide, so it ends at the row's right edge, 260.
    explicit RowWithCell(int cellX = 16, int cellWidth = 244, bool inRow = true) {
        window.resize(260, 33);
        row = new Row(&window);
        row->setGeometry(0, 0, 260, 33);
        // The same grey that onGrey fills its image with: a cell drawn over this row can then be
        // compared directly with one drawn alone.
        row->setBackgroundColor(QColor(128, 128, 128));
        cell = new QVETableCellView(inRow ? static_cast<QWidget*>(row) : &window);
        cell->setGeometry(cellX, 0, cellWidth, 33);
    }
};

TEST(TableRowView, SelectionAndDropTargetFillOnceAndAnUnchangedFlagDoesNotRedraw) {
    QWidget window;
    window.resize(100, 20);
    auto* row = new CountingRow(&window);
    row->setGeometry(0, 0, 100, 20);
    row->setBackgroundColor(QColor(Qt::black));
    row->setRowColor(QColor(Qt::red));
    test_input::present(window);
    // The row colour goes over the background colour: red shows, not black.
    EXPECT_EQ(test_input::render(*row).pixelColor(50, 10), QColor(Qt::red));

    row->setHighlighted(true);
    row->setTargetForDropOperation(true);
    // With both flags set the fill is still laid down once, so the pixel is exactly the selection
    // colour.
    EXPECT_EQ(test_input::render(*row).pixelColor(50, 10), QVEStyle::panelSelectionColor());

    // Repaints are posted, not immediate. Those still waiting must run before the count is read,
    // or they would be taken for an effect of the next call.
    QApplication::processEvents();
    const int before = row->paints;
    row->setHighlighted(true);
    QApplication::processEvents();
    EXPECT_EQ(row->paints, before);
    row->setHighlighted(false);
    QApplication::processEvents();
    EXPECT_GT(row->paints, before);
}

QColor opaquePixelColor(const appkit::Image& image) {
    // Takes the first fully opaque pixel, row by row, because blended edges would give a mixed
    // colour. A picture without one gives an invalid QColor, which matches no expected colour.
    const QImage& px = image.pixels();
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x) {
            const QColor c = px.pixelColor(x, y);
            if (c.alpha() == 255) return c;
        }
    return {};
}

TEST(TableCellView, EyeButtonPicturesSizesAndHoverColours) {
    QVETableCellView cell;
    cell.resize(200, 30);
    cell.setLayerVisible(true);
    // At rest the eye shows the colour it returns to once the pointer leaves.
    EXPECT_EQ(opaquePixelColor(*cell.visibleButton()->image()), QColor(0x98, 0x9B, 0xA1));
    EXPECT_EQ(cell.visibleButton()->image()->size(), QSizeF(12, 12));
    EXPECT_EQ(opaquePixelColor(*cell.visibleButton()->alternateImage()), heldIconColor(QColor(0x98, 0x9B, 0xA1)));
    EXPECT_GE(test_input::contrast(opaquePixelColor(*cell.visibleButton()->alternateImage()), QColor(0x2D, 0x2E, 0x34)),
              2.0)
        << "a held eye stays in sight on its row";
    // Held on to before the eye is shut, since the button is about to get another picture and the
    // two are compared further down.
    const auto open = cell.visibleButton()->image();
    cell.setLayerVisible(false);
    EXPECT_EQ(opaquePixelColor(*cell.visibleButton()->image()), QColor(0x98, 0x9B, 0xA1));
    EXPECT_EQ(cell.visibleButton()->image()->size(), QSizeF(13, 13));
    EXPECT_NE(cell.visibleButton()->image()->pixels(), open->pixels()) << "a shut eye, not the open one";
    QVETableCellView other;
    other.setLayerVisible(false);
    // Pointers are compared: two cells in the same state must hold one picture, not equal copies.
    EXPECT_EQ(other.visibleButton()->image(), cell.visibleButton()->image()) << "one resting picture serves every row";

    test_input::present(cell);
    // The point lies in the middle of the cell, not on the eye: entering the cell anywhere lights
    // the eye up.
    QEnterEvent enter(QPointF(100, 15), QPointF(100, 15), QPointF(100, 15));
    QApplication::sendEvent(&cell, &enter);
    EXPECT_EQ(opaquePixelColor(*cell.visibleButton()->image()), QColor(0xDF, 0xDF, 0xDF));
    EXPECT_EQ(cell.visibleButton()->image()->size(), QSizeF(13, 13));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&cell, &leave);
    EXPECT_EQ(opaquePixelColor(*cell.visibleButton()->image()), QColor(0x98, 0x9B, 0xA1));
    // The shared named picture itself is never recoloured.
    EXPECT_EQ(opaquePixelColor(*list_images::named(QStringLiteral("QVEInvisibleIcon"))), QColor(Qt::white));
}

// Keeps the last sender; null means that the action has not fired.
struct TitleTarget : QObject {
    QObject* sender = nullptr;
    void titleChanged(QObject* s) { sender = s; }
};

TEST(TableCellView, BadgeFollowsTheFlagAndACommittedTitleGoesToTheTarget) {
    QVETableCellView cell;
    EXPECT_TRUE(cell.smartObjectImageView()->isHidden());
    cell.setIsSmartObject(true);
    EXPECT_FALSE(cell.smartObjectImageView()->isHidden());
    cell.setIsSmartObject(false);
    EXPECT_TRUE(cell.smartObjectImageView()->isHidden());

    // No target: an edit ends without effect.
    cell.textField()->setText(QStringLiteral("Tree"));
    cell.textField()->endEditing();
    TitleTarget target;
    cell.titleUpdated().set(&target, &TitleTarget::titleChanged);
    cell.textField()->setFocus();
    test_input::type(cell.textField(), QStringLiteral("s"));
    test_input::key(cell.textField(), Qt::Key_Return);
    // The sender is the cell, not the text field in which the title was typed, so a target can
    // tell which row was renamed.
    EXPECT_EQ(target.sender, &cell);
}

// The widget painted on grey, where light and dark text both show.
QImage onGrey(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(128, 128, 128));
    // DrawChildren alone leaves out the widget's window background, so the grey stays visible
    // wherever the widget itself paints nothing.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The box of the pixels in `area` that differ from its top-left pixel.
QRect inkBox(const QImage& image, const QRect& area) {
    // The top-left pixel counts as blank paper, so the area must be chosen with nothing drawn in
    // that corner.
    const QRgb paper = image.pixel(area.topLeft());
    QRect box;
    // A grey difference of 40 or less is ignored, which keeps faint smoothing at the edges of
    // letters from widening the box.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAbs(qGray(image.pixel(x, y)) - qGray(paper)) > 40) box |= QRect(x, y, 1, 1);
    // The box is given relative to the area, so text found in a cell can be compared with text in
    // a lone field at the origin. An empty box stays empty when moved.
    return box.translated(-area.topLeft());
}

TEST(TableCellView, PaintsTitleAndThumbnailWhereItsPartsWould) {
    QVETableCellView cell;
    cell.resize(260, 33);
    QPixmap thumbnail(35, 23);
    thumbnail.fill(Qt::red);
    cell.imageView()->setPixmap(thumbnail);
    cell.show();
    const QRect field = cell.textField()->geometry();
    // A lone field of the same size shows the text as the line edit places it.
    QVETextField lone;
    // Alignment and size have to match the cell's field, or the text would be laid out elsewhere
    // and the comparison would say nothing.
    lone.setAlignment(cell.textField()->alignment());
    lone.resize(field.size());
    lone.show();
    for (const QString& text : {QStringLiteral("Tree"), QStringLiteral("Wide river bank"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        cell.textField()->setText(text);
        lone.setText(text);
        const QImage shown = onGrey(cell);
        const QImage alone = onGrey(lone);
        const QRect ours = inkBox(shown, field), theirs = inkBox(alone, alone.rect());
        EXPECT_EQ(ours.isEmpty(), text.isEmpty());
        EXPECT_EQ(theirs.isEmpty(), text.isEmpty());
        // Without ink there is no box, and its edges would be meaningless.
        if (text.isEmpty()) continue;
        // One pixel of leeway on each side allows for rounding between the two ways of placing the
        // text.
        EXPECT_LE(qAbs(ours.left() - theirs.left()), 1);
        EXPECT_LE(qAbs(ours.right() - theirs.right()), 1);
        EXPECT_LE(qAbs(ours.top() - theirs.top()), 1);
        EXPECT_LE(qAbs(ours.bottom() - theirs.bottom()), 1);
        EXPECT_EQ(shown.pixelColor(cell.imageView()->geometry().center()), QColor(Qt::red));
    }
}

TEST(TableCellView, TitleSetOnTheCellShowsAndEditsAsTheFieldsOwn) {
    QVETableCellView cell;
    cell.resize(260, 33);
    test_input::present(cell);
    // The window coming forward opens no title for typing.
    EXPECT_FALSE(cell.textField()->hasFocus());
    const QRect field = cell.textField()->geometry();
    cell.textField()->setText(QStringLiteral("Wide river bank"));
    const QImage byField = onGrey(cell);
    // Clearing the title in between proves that the next picture comes from setTitle and not from
    // the text the field was given above.
    cell.setTitle(QString());
    EXPECT_TRUE(inkBox(onGrey(cell), field).isEmpty());
    cell.setTitle(QStringLiteral("Wide river bank"));
    EXPECT_EQ(onGrey(cell), byField);

    cell.setTitle(QStringLiteral("Tree"));
    // Asking the field for its text makes it hold Tree. The next title is set on the cell
    // afterwards, so the field is out of date when the edit begins.
    EXPECT_EQ(cell.textField()->text(), QStringLiteral("Tree"));
    cell.setTitle(QStringLiteral("Bush"));
    TitleTarget target;
    cell.titleUpdated().set(&target, &TitleTarget::titleChanged);
    // The edit starts from the title set last, not from what the field held before.
    cell.textField()->setFocus();
    cell.textField()->selectAll();
    // End drops the selection and puts the caret behind the last letter; without it the typed
    // letters would replace the title instead of making Bush into Bushes.
    test_input::key(cell.textField(), Qt::Key_End);
    test_input::type(cell.textField(), QStringLiteral("es"));
    test_input::key(cell.textField(), Qt::Key_Return);
    EXPECT_EQ(target.sender, &cell);
    EXPECT_EQ(cell.title(), QStringLiteral("Bushes"));
}

// A list sets the title's font and colour on every reuse: they must show as the field's own
// without laying the field's text out before anyone asks for it.
TEST(TableCellView, TitleFontAndColourSetOnTheCellShowWithoutTouchingTheFieldsText) {
    QFont bold = QVEStyle::mediumBoldFont();
    const QColor red(Qt::red);
    QVETableCellView byField, byCell;
    for (QVETableCellView* cell : {&byField, &byCell}) {
        cell->resize(260, 33);
        cell->show();
    }
    byField.textField()->setText(QStringLiteral("Tree"));
    byField.textField()->setFont(bold);
    byField.textField()->setTextColor(red);

    QVETextField* field = byCell.textField();
    int textChanges = 0;
    // The signal tells whether the field's text was touched, which the pictures alone could not
    // show.
    QObject::connect(field, &QLineEdit::textChanged, [&] { ++textChanges; });
    byCell.setTitle(QStringLiteral("Tree"));
    byCell.setTitleFont(bold);
    byCell.setTitleColor(red);
    byCell.setTitleFont(bold); // again: nothing changes
    EXPECT_EQ(onGrey(byCell), onGrey(byField));
    // Must be checked before the field is asked for its text below, because that is the moment the
    // title may be passed on to it.
    EXPECT_EQ(textChanges, 0);
    EXPECT_EQ(byCell.textField()->text(), QStringLiteral("Tree"));
    EXPECT_EQ(field->font(), bold);
    EXPECT_EQ(field->textColor(), red);
}

// The cell draws the eye itself: it must look as the button alone would draw it.
TEST(TableCellView, DrawsTheEyeAsItsButtonWouldInEveryState) {
    struct Case {
        const char* name;
        bool visible, down, enabled, hovered;
    };
    // The hovered case uses a shut eye that is neither held nor disabled, so the change of picture
    // is due to the pointer alone.
    for (const Case& c : {Case{"shown", true, false, true, false}, Case{"hidden", false, false, true, false},
                          Case{"held", true, true, true, false}, Case{"hidden held", false, true, true, false},
                          Case{"disabled", true, false, false, false}, Case{"hovered", false, false, true, true}}) {
        SCOPED_TRACE(c.name);
        QVETableCellView cell;
        cell.resize(260, 33);
        cell.setLayerVisible(c.visible);
        test_input::present(cell);
        if (c.hovered) {
            QEnterEvent enter(QPointF(100, 15), QPointF(100, 15), QPointF(100, 15));
            QApplication::sendEvent(&cell, &enter);
        }
        QVEButton* eye = cell.visibleButton();
        // Set directly rather than by a mouse press, so the held look can be combined with each of
        // the other states.
        eye->setDown(c.down);
        eye->setEnabled(c.enabled);
        // Taken now: another window coming forward would let go of the held eye.
        const QImage face = onGrey(cell).copy(eye->geometry());

        // A plain button set up by hand with the eye's pictures and size: what is left to compare
        // is how the cell draws them.
        QVEButton lone;
        lone.setBordered(false);
        lone.setButtonType(QVEButton::MomentaryChange);
        lone.setImagePosition(QVEButton::ImageOnly);
        lone.setPreferredContentSize({16, 16});
        lone.setImage(eye->image());
        lone.setAlternateImage(eye->alternateImage());
        lone.resize(eye->size());
        lone.setDown(c.down);
        lone.setEnabled(c.enabled);
        test_input::present(lone);
        EXPECT_EQ(face, onGrey(lone));
    }
}

// Counts how often the cell paints itself. This cell has no row, so its own paint events are the
// ones to watch.
struct CountingCell : QVETableCellView {
    int paints = 0;
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        QVETableCellView::paintEvent(event);
    }
};

TEST(TableCellView, HoldingAndLettingGoOfTheEyeRepaintsIt) {
    CountingCell cell;
    cell.resize(260, 33);
    test_input::present(cell);
    QVEButton* eye = cell.visibleButton();
    const QPointF middle = QRectF(eye->rect()).center();
    // The events go to the button, yet it is the cell that draws the eye, so both the press and
    // the release have to lead to a paint of the cell. Pending paints run first, as they would be
    // counted too.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QApplication::processEvents();
        const int before = cell.paints;
        test_input::mouse(eye, type, middle, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton);
        QApplication::processEvents();
        EXPECT_GT(cell.paints, before) << type;
    }
}

TEST(TableCellView, ACellInARowIsDrawnByTheRowAsItWouldDrawItselfAndItsChangesRepaintTheRow) {
    RowWithCell<CountingRow> placed;
    QWidget& window = placed.window;
    CountingRow* row = placed.row;
    QVETableCellView* cell = placed.cell;
    QPixmap thumbnail(35, 23);
    thumbnail.fill(Qt::red);
    cell->imageView()->setPixmap(thumbnail);
    cell->setTitle(QStringLiteral("Wide river bank"));
    cell->setLayerVisible(true);
    test_input::present(window);
    // The rest of the test depends on this: were the cell painting itself, the row's picture and
    // paint count would prove nothing.
    ASSERT_TRUE(cell->isPaintedByRow());

    QVETableCellView alone;
    alone.resize(cell->size());
    alone.imageView()->setPixmap(thumbnail);
    alone.setTitle(cell->title());
    alone.setLayerVisible(true);
    alone.show();
    // The row is filled with the grey that onGrey starts from, so its part under the cell and the
    // lone cell can match exactly.
    EXPECT_EQ(onGrey(*row).copy(cell->geometry()), onGrey(alone));

    // Numbers the changes in a failure message, as the functions in the list have no names.
    int step = 0;
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { cell->setTitle(QStringLiteral("Tree")); }, [&] { cell->setLayerVisible(false); },
             [&] { cell->textField()->setText(QStringLiteral("Bush")); },
             [&] {
                 QPixmap blue(35, 23);
                 blue.fill(Qt::blue);
                 cell->imageView()->setPixmap(blue);
             },
             [&] { cell->setThumbnail(QPixmap()); }, [&] { cell->imageView()->hide(); },
             [&] { cell->setIsSmartObject(true); }, [&] { cell->setIsSmartObject(false); }}) {
        SCOPED_TRACE(++step);
        QApplication::processEvents();
        // Each change is made on the cell or one of its parts, and must find its way up to the
        // row, which does the painting.
        const int before = row->paints;
        change();
        // A picture's change comes round as a posted event first.
        for (int i = 0; i < 2; ++i) QApplication::processEvents();
        EXPECT_GT(row->paints, before);
    }

    // While the title is edited its line edit paints (with the caret), not the row.
    window.activateWindow();
    QApplication::processEvents();
    // Focus goes only to a widget of the active window, which is why the window is brought forward
    // first.
    cell->textField()->setFocus();
    ASSERT_TRUE(cell->textField()->hasFocus());
    EXPECT_FALSE(cell->isPaintedByRow());
    EXPECT_TRUE(cell->textField()->updatesEnabled());
    cell->textField()->clearFocus();
    // Leaving the field hands the painting back: its updates go off again, or the title would be
    // drawn twice.
    EXPECT_FALSE(cell->textField()->updatesEnabled());
}

// The cell's thumbnail and badge show as soon as they are set, whether the cell or its row
// paints, and never what a reused cell showed before; their labels hold them when asked.
TEST(TableCellView, AThumbnailAndBadgeSetOnTheCellShowBeforeTheirLabelsHoldThem) {
    QPixmap red(35, 23), blue(35, 23);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    for (const bool byRow : {false, true}) {
        SCOPED_TRACE(byRow ? "painted by its row" : "painting itself");
        RowWithCell<> placed(16, 244, byRow);
        QWidget& window = placed.window;
        QVETableCellView* cell = placed.cell;
        test_input::present(window);
        ASSERT_EQ(cell->isPaintedByRow(), byRow);
        // The parts know their place within the cell; adding the cell's position gives window
        // coordinates. The row sits at the window's origin, so this holds for both parents.
        const QPoint thumb = cell->imageView()->geometry().center() + cell->pos();
        const QRect badge = cell->smartObjectImageView()->geometry().translated(cell->pos());
        auto shown = [&] { return onGrey(window); };
        // Taken before anything is set, as the measure of what an empty cell looks like in this
        // arrangement.
        const QImage bare = shown();

        cell->setThumbnail(red);
        cell->setIsSmartObject(true);
        // Drawn before either label's contents are asked for, so the cell must be showing what it
        // holds itself.
        QImage image = shown();
        EXPECT_EQ(image.pixelColor(thumb), QColor(Qt::red));
        EXPECT_NE(image.copy(badge), bare.copy(badge)) << "the badge shows";
        // Passed on to the labels once asked for, and shown the same.
        EXPECT_EQ(cell->imageView()->pixmap().cacheKey(), red.cacheKey());
        EXPECT_FALSE(cell->smartObjectImageView()->isHidden());
        EXPECT_EQ(shown(), image);

        // Reused for a row without either: nothing of the last row stays.
        cell->setThumbnail(blue);
        cell->setThumbnail(QPixmap());
        cell->setIsSmartObject(false);
        image = shown();
        EXPECT_EQ(image.pixelColor(thumb), bare.pixelColor(thumb));
        EXPECT_EQ(image.copy(badge), bare.copy(badge));
        EXPECT_TRUE(cell->imageView()->pixmap().isNull());
        EXPECT_TRUE(cell->smartObjectImageView()->isHidden());

        // Disabled, the label draws the picture itself, greyed as a lone label would.
        cell->setThumbnail(red);
        // The greyed look depends on the style, so the expected colour is taken from a disabled
        // label instead of being written down.
        cell->setEnabled(false);
        QLabel lone;
        lone.setPixmap(red);
        lone.setEnabled(false);
        lone.resize(red.size());
        EXPECT_EQ(shown().pixelColor(thumb), onGrey(lone).pixelColor(lone.rect().center()));
    }
}

// The row paints its cell without a clip: a long title or a cell too narrow for its parts
// still leaves the rest of the row alone.
TEST(TableCellView, NothingACellPaintsReachesPastItInItsRow) {
    QPixmap thumbnail(35, 23);
    thumbnail.fill(Qt::red);
    // Wide enough for the thumbnail and part of the title, then barely past the 35-pixel
    // thumbnail, then narrower than the thumbnail itself.
    for (const int width : {120, 40, 12}) {
        SCOPED_TRACE(width);
        RowWithCell<> placed(0, width);
        QWidget& window = placed.window;
        QVETableRowView* row = placed.row;
        QVETableCellView* cell = placed.cell;
        cell->setTitle(QStringLiteral("Wide river bank below the hills and far beyond them"));
        cell->setThumbnail(thumbnail);
        cell->setIsSmartObject(true);
        cell->setLayerVisible(true);
        test_input::present(window);
        ASSERT_TRUE(cell->isPaintedByRow());
        const QImage shown = onGrey(*row);
        // Everything right of the cell but the grid line is the row's own fill.
        EXPECT_TRUE(inkBox(shown, QRect(width, 0, 260 - width, 32)).isEmpty());
        // The cell did draw something inside its own width; otherwise the empty strip beside it
        // would prove nothing. The height stops at 32 to leave out the grid line in the last row
        // of pixels.
        EXPECT_FALSE(inkBox(shown, QRect(0, 0, width, 32)).isEmpty());
    }
}

// The smart-object badge comes at twice the screen's scale: the row draws it as the
// badge's own label would, rescaled, and so does a cell painting itself.
TEST(TableCellView, ABadgeOfAnotherScaleIsDrawnAsItsLabelDrawsIt) {
    RowWithCell<> placed;
    QWidget& window = placed.window;
    QVETableRowView* row = placed.row;
    QVETableCellView* cell = placed.cell;
    cell->setIsSmartObject(true);
    QVETableCellView alone;
    alone.resize(cell->size());
    alone.setIsSmartObject(true);
    alone.show();
    test_input::present(window);
    const QLabel* badge = cell->smartObjectImageView();
    // If both scales were equal nothing would be rescaled, and the comparison would pass without
    // testing it.
    ASSERT_NE(badge->pixmap().devicePixelRatio(), badge->devicePixelRatio());
    ASSERT_TRUE(cell->isPaintedByRow());

    QLabel label;
    label.setPixmap(badge->pixmap());
    label.setAlignment(badge->alignment());
    label.resize(badge->size());
    const QImage expected = onGrey(label);
    for (const QImage& shown : {onGrey(*row).copy(badge->geometry().translated(cell->pos())),
                                onGrey(alone).copy(alone.smartObjectImageView()->geometry())}) {
        // Holds the largest difference found in any one colour channel. Rescaling at another
        // position may round differently, so a difference of 1 is let through below.
        int worst = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 1);
        // The middle must differ from the grey paper, so two pictures that are both blank cannot
        // pass.
        EXPECT_NE(shown.pixel(expected.width() / 2, expected.height() / 2), QColor(128, 128, 128).rgb());
    }
}

TEST(TableView, CellViewsAreReusedByIdentifierAndMenuPointsBack) {
    struct Cells : Rows {
        int made = 0;
        // The table hands back a spare cell or makes one, so a cell can still carry the contents
        // of another row, and whatever depends on the row has to be set again here.
        QWidget* viewForRow(QVETableView* table, int row) override {
            auto* cell = static_cast<QVETableCellView*>(table->makeViewWithIdentifier(QVETableCellViewIdentifier));
            cell->setRow(row);
            return cell;
        }
    };
    Cells cells;
    cells.count = 100;
    QVETableView table;
    // With rows of 33 points a height of 100 shows rows 0 to 3, the last by a single point, out of
    // 100.
    table.resize(200, 100);
    table.setDataSource(&cells);
    table.setDelegate(&cells);
    table.reloadData();
    test_input::present(table);
    QSet<QWidget*> made;
    for (int row = 0; row < 4; ++row) made << table.viewAtRow(row);
    // A set drops duplicates, so four entries mean that no cell serves two visible rows.
    EXPECT_EQ(made.size(), 4);
    EXPECT_FALSE(made.contains(nullptr));
    EXPECT_EQ(table.viewAtRow(50), nullptr); // not shown, not made
    table.reloadData();
    // After a reload a row may get the cell that another row had. What matters is that it comes
    // from the first four and none was made anew.
    for (int row = 0; row < 4; ++row) EXPECT_TRUE(made.contains(table.viewAtRow(row))) << row;
    EXPECT_EQ(table.menu()->tableView(), &table);
    // An identifier nobody registered gives null, which a delegate has to expect before using the
    // result.
    EXPECT_EQ(table.makeViewWithIdentifier(QStringLiteral("unknown")), nullptr);
}

} // namespace

namespace {

// Counts the events of one kind its watched widgets receive.
struct EventCounter : QObject {
    // The kinds to count, to be filled in before the filter is installed; with an empty set
    // nothing is counted.
    QSet<QEvent::Type> types;
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (types.contains(event->type())) ++count;
        // Returning false lets the event go on to the widget, so counting does not change what is
        // tested.
        return false;
    }
};

TEST(TableView, TheTablePaintsItsRowsAsTheyWouldPaintThemselvesAndAPageScrollMovesNoRow) {
    struct Layers : Rows {
        QPixmap thumbnail = [] {
            QPixmap p(35, 23);
            p.fill(Qt::red);
            return p;
        }();
        QWidget* viewForRow(QVETableView* table, int row) override {
            auto* cell = static_cast<QVETableCellView*>(table->makeViewWithIdentifier(QVETableCellViewIdentifier));
            cell->setTitle(QStringLiteral("Layer %1").arg(row));
            // Eyes change every third row and badges every seventh, so rows differ in more than
            // their title and a reused cell with leftovers would show up.
            cell->setLayerVisible(row % 3 != 0);
            cell->setIsSmartObject(row % 7 == 0);
            cell->imageView()->setPixmap(thumbnail);
            return cell;
        }
    };
    Layers layers;
    layers.count = 100;
    QWidget window;
    window.resize(260, 330);
    auto* table = new QVETableView(&window);
    table->setGeometry(0, 0, 260, 330);
    table->setDataSource(&layers);
    table->setDelegate(&layers);
    table->reloadData();
    test_input::present(window);
    QApplication::processEvents();

    // Exactly ten whole rows fit, with none cut off at the bottom, so each can be compared in
    // full.
    const int shown = 330 / 33;
    // Checks one page of rows, starting at first. Each is cut out of a picture of the whole table
    // and compared with the row rendered by itself. The assertion on a missing row ends this
    // function, not the test.
    auto expectRowsAsAlone = [&](int first) {
        const QImage all = test_input::render(*table->viewport());
        for (int row = first; row < first + shown; ++row) {
            SCOPED_TRACE(row);
            QVETableRowView* rowView = table->rowViewAtRow(row);
            ASSERT_TRUE(rowView);
            EXPECT_FALSE(rowView->updatesEnabled()) << "the table paints the row";
            EXPECT_EQ(static_cast<QVETableCellView*>(table->viewAtRow(row))->title(),
                      QStringLiteral("Layer %1").arg(row));
            EXPECT_EQ(all.copy(rowView->geometry()), test_input::render(*rowView));
        }
    };
    expectRowsAsAlone(0);

    EventCounter moves;
    // The filters go on the ten row views and ten cells now shown; any that is moved or given
    // another parent during the scroll is counted.
    moves.types = {QEvent::Move, QEvent::ParentChange};
    for (int row = 0; row < shown; ++row) {
        table->rowViewAtRow(row)->installEventFilter(&moves);
        table->viewAtRow(row)->installEventFilter(&moves);
    }
    // 330 is one full page, so rows 10 to 19 land exactly where rows 0 to 9 were, and the views
    // can take new contents without moving.
    table->verticalScrollBar()->setValue(330);
    QApplication::processEvents();
    EXPECT_EQ(moves.count, 0) << "the rows scrolled in take the places of those scrolled out";
    expectRowsAsAlone(shown);

    // A row's own change repaints it through the table.
    EventCounter paints;
    paints.types = {QEvent::Paint};
    // The viewport is watched because the row has its own updates switched off and gets no paint
    // of its own for the change.
    table->viewport()->installEventFilter(&paints);
    QVETableRowView* row = table->rowViewAtRow(shown + 2);
    row->setHighlighted(true);
    QApplication::processEvents();
    // Row 12 was highlighted on its own view; a paint of the viewport shows that the change
    // reached the table.
    EXPECT_GT(paints.count, 0);
    EXPECT_EQ(
        test_input::render(*table->viewport()).pixelColor(row->geometry().left() + 2, row->geometry().center().y()),
        QVEStyle::panelSelectionColor());
}

TEST(TableView, AClickAnywhereOnALayerRowSelectsItAndOnlyASecondClickOnTheTitleEdits) {
    struct Cells : Rows {
        QWidget* viewForRow(QVETableView* table, int row) override {
            auto* cell = static_cast<QVETableCellView*>(table->makeViewWithIdentifier(QVETableCellViewIdentifier));
            cell->setTitle(QStringLiteral("Layer %1").arg(row));
            return cell;
        }
    };
    Cells cells;
    QWidget window;
    window.resize(240, 300);
    auto* table = new QVETableView(&window);
    table->setGeometry(0, 0, 240, 300);
    table->setDataSource(&cells);
    table->setDelegate(&cells);
    table->reloadData();
    test_input::present(window);

    // A real click lands on the deepest widget under the pointer, as the window system delivers it.
    auto click = [&](QWidget* part) {
        // The middle of the part is turned into window coordinates to find what lies there, then
        // into those of the widget hit, which need not be the part that was named.
        const QPoint at = part->mapTo(&window, part->rect().center());
        QWidget* hit = window.childAt(at);
        ASSERT_TRUE(hit);
        test_input::click(hit, hit->mapFrom(&window, QPointF(at)));
        QApplication::processEvents();
    };
    auto* cell1 = static_cast<QVETableCellView*>(table->viewAtRow(1));
    auto* cell2 = static_cast<QVETableCellView*>(table->viewAtRow(2));
    ASSERT_TRUE(cell1 && cell2);
    // Row 1 is not selected yet, so a click on its title has to go to the table instead of opening
    // the field.
    click(cell1->textField());
    EXPECT_EQ(table->selectedRowIndexes(), QList<int>{1});
    EXPECT_FALSE(cell1->textField()->hasFocus()) << "the first click selects, it does not edit";
    // Selecting row 2 through its thumbnail makes the click that follows the second one on that
    // row, though the first on its title. Being selected is what counts, not having clicked the
    // title before.
    click(cell2->imageView());
    EXPECT_EQ(table->selectedRowIndexes(), QList<int>{2});
    click(cell2->textField());
    EXPECT_TRUE(cell2->textField()->hasFocus()) << "a click on the selected row's title edits it";
    // The line edit paints itself (with its caret) while it is edited, and so does its row.
    EXPECT_TRUE(cell2->textField()->updatesEnabled());
    EXPECT_TRUE(table->rowViewAtRow(2)->updatesEnabled());
}

} // namespace
