/*
 * Drives the editor's text boxes with synthetic keys and focus changes, then checks what they
 * show, report and paint. Most editing tests put a field in a FieldWindow, attach an
 * ObserverRecorder through configureControl, replace the text with typeAndLeave and read the
 * recorded calls. The formatter tests need no widget: they turn numbers into text and, in the
 * table test, back again. The drawing tests render a box into an image and judge pixels or
 * contrast, so their sample points depend on the sizes set just before.
 */
#include <platform/appkit/geometry.h>
#include <editor/widgets/chrome/QVEDoubleClickEditTextField.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberFormatter.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVETextCell.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/controls/QVETextView.h>
#include <editor/widgets/steps/QVECenteredTextField.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/theme/QVESystemMetrics.h>

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <tests/editor/widgets/observer_recorder.h>
#include <tests/editor/widgets/test_input.h>

#include <functional>
#include <limits>

namespace {

// A window with a second focusable widget, so a field under test has somewhere to lose the focus
// to. Fields made with the window as parent are deleted by it. The member order matters: `other`
// is destroyed first and leaves the window's children, so the window never tries to delete a
// member.
struct FieldWindow {
    QWidget window;
    QWidget other{&window};
    FieldWindow() {
        window.resize(200, 60);
        other.setFocusPolicy(Qt::StrongFocus);
        test_input::present(window);
    }
    // Typing then moving the focus away ends the edit.
    void typeAndLeave(QVETextField* field, const QString& text) {
        field->setFocus();
        field->end(false);
        // The length is read once, after the focus has moved in, so deleting does not shorten the
        // count: "2.5" takes three Backspaces. The cursor must already be at the end, or
        // characters behind it would survive.
        for (qsizetype i = field->text().size(); i > 0; --i) test_input::key(field, Qt::Key_Backspace);
        test_input::type(field, text);
        other.setFocus();
        // Callers count one report per edit, so where the focus did move and has ended the edit
        // already, this second ending must report nothing.
        field->endEditing(); // offscreen windows may not move the focus
    }
};

TEST(TextFields, EndOfEditingUnderMultipleValues) {
    FieldWindow w;
    auto* field = new QVETextField(&w.window);
    ObserverRecorder observer;
    // After the key come the multiple-values flag, the selectable values and the model value. The
    // "a" is handed over yet not shown, because the flag is set.
    observer.configureControl(*field, QStringLiteral("name"), true, {}, QStringLiteral("a"));
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Multiple Values"));

    // Typed and deleted again: still empty, so the items keep their values.
    field->setFocus();
    test_input::type(field, QStringLiteral("x"));
    test_input::key(field, Qt::Key_Backspace);
    field->endEditing();
    EXPECT_TRUE(observer.calls.empty());

    w.typeAndLeave(field, QStringLiteral("Bob"));
    ASSERT_EQ(observer.calls.size(), 1u);
    EXPECT_EQ(observer.calls[0].value, QStringLiteral("Bob"));

    // Once shown, the placeholder stays for an empty value.
    field->setHasMultipleValues(false);
    field->setStandardizedValue(QVariant());
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Multiple Values"));
}

// A list is shown with a comma after every element, the last one included, so a and b give "a,b,".
// Reading must undo that: splitting "a,b,c," at its commas gives four parts, and the empty fourth
// is dropped.
TEST(TextFields, AListShowsJoinedAndAnUnchangedTextReportsTheSameList) {
    FieldWindow w;
    auto* field = new QVETextField(&w.window);
    ObserverRecorder observer;
    const QVariantList list{QStringLiteral("a"), QStringLiteral("b")};
    observer.configureControl(*field, QStringLiteral("tags"), false, {}, list);
    EXPECT_EQ(field->text(), QStringLiteral("a,b,"));
    EXPECT_EQ(field->standardizedValue(), QVariant(list)) << "not the joined string";

    // The author adds an element: the list as typed, without an empty last element.
    w.typeAndLeave(field, QStringLiteral("a,b,c,"));
    ASSERT_EQ(observer.calls.size(), 1u);
    EXPECT_EQ(observer.calls[0].value,
              QVariant(QVariantList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // A plain string afterwards is a plain string again.
    field->setStandardizedValue(QStringLiteral("a,b,"));
    // This is the very text the list produced earlier, so the commas cannot decide the type. The
    // kind of value set last does.
    EXPECT_EQ(field->standardizedValue(), QStringLiteral("a,b,"));
}

TEST(TextFields, NumberFieldShowsTheUnitExceptWhileEditing) {
    FieldWindow w;
    auto* field = new QVENumberTextField(&w.window);
    field->setUnit(QStringLiteral("%"));
    field->setMinimumFractionDigits(1);
    field->setMaximumFractionDigits(1);
    ObserverRecorder observer;
    observer.configureControl(*field, QStringLiteral("opacity"), false, {}, 2.5);
    EXPECT_EQ(field->text(), QStringLiteral("2.5%"));
    // Here the percent sign is a mere unit: 2.5 is shown as "2.5%" and still reads as 2.5. Percent
    // style, tested below, scales by 100 instead.
    EXPECT_EQ(field->standardizedValue(), 2.5);

    field->setFocus();
    // Sent by hand in case setFocus raised no event offscreen. If it did, the field gets the event
    // twice and must still show the bare number.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(field, &in);
    EXPECT_EQ(field->text(), QStringLiteral("2.5"));

    w.typeAndLeave(field, QStringLiteral("40"));
    ASSERT_EQ(observer.calls.size(), 1u);
    EXPECT_EQ(observer.calls[0].value, 40.0);
    // Ending the edit formats the number anew, so the typed "40" gains its one fraction digit and
    // the unit.
    EXPECT_EQ(field->text(), QStringLiteral("40.0%"));
}

// In percent style the model holds a fraction and the text holds hundredths: 0.25 shows as "25%",
// and a typed 40 is reported as 0.4. The sign may be typed or left out, as "75%" and "40" show.
TEST(TextFields, PercentFieldShowsAndReadsHundredths) {
    FieldWindow w;
    auto* field = new QVENumberTextField(&w.window);
    field->setNumberStyle(QVENumberFormatter::PercentStyle);
    ObserverRecorder observer;
    observer.configureControl(*field, QStringLiteral("alpha"), false, {}, 0.25);
    EXPECT_EQ(field->text(), QStringLiteral("25%"));
    w.typeAndLeave(field, QStringLiteral("40"));
    ASSERT_EQ(observer.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(observer.calls[0].value.toDouble(), 0.4);
    EXPECT_EQ(field->text(), QStringLiteral("40%"));
    w.typeAndLeave(field, QStringLiteral("75%"));
    ASSERT_EQ(observer.calls.size(), 2u);
    EXPECT_DOUBLE_EQ(observer.calls[1].value.toDouble(), 0.75);
}

TEST(TextFields, NumberFieldKeepsItsValueForRefusedText) {
    FieldWindow w;
    auto* field = new QVENumberTextField(&w.window);
    // For a double, lowest() is the most negative finite number, while min() is the smallest
    // positive normal one. With min() as the default, negative input would be refused.
    EXPECT_EQ(field->minimumValue(), std::numeric_limits<double>::lowest());
    field->setMinimumValue(0);
    ObserverRecorder observer;
    observer.configureControl(*field, QStringLiteral("size"), false, {}, 3);
    // The first text is a number below the minimum of 0, the second is no number. Neither is
    // reported, and the field goes back to showing 3.
    w.typeAndLeave(field, QStringLiteral("-4"));
    w.typeAndLeave(field, QStringLiteral("abc"));
    EXPECT_TRUE(observer.calls.empty());
    EXPECT_EQ(field->text(), QStringLiteral("3"));
    w.typeAndLeave(field, QStringLiteral("0")); // the minimum itself is a value
    ASSERT_EQ(observer.calls.size(), 1u);
    EXPECT_EQ(observer.calls[0].value, 0.0);
}

TEST(NumberFormatter, EveryStyleFormatsAndReadsBack) {
    using Style = QVENumberFormatter::NumberStyle;
    // One formatter setting with a number and the exact text expected for it, suffix included.
    // Formatting may round, so the number read back is checked against the text and not against
    // `value`.
    struct Case {
        Style style;
        int minDigits, maxDigits;
        QString suffix;
        double value;
        QString text;
    };
    for (const Case& c : {
             Case{Style::PercentStyle, 0, 0, {}, 0.4, "40%"},
             Case{Style::PercentStyle, 0, 1, {}, 0.4567, "45.7%"},
             Case{Style::PercentStyle, 1, 1, {}, 0.4, "40.0%"},
             Case{Style::PercentStyle, 0, 0, {}, 1.25, "125%"},
             Case{Style::PercentStyle, 0, 0, {}, -0.07, "-7%"},
             Case{Style::PercentStyle, 0, 1, QStringLiteral(" of it"), 0.5, "50% of it"},
             Case{Style::DecimalStyle, 0, 3, {}, 0.4, "0.4"},
             Case{Style::DecimalStyle, 0, 1, QStringLiteral("°"), -12.34, "-12.3°"},
             Case{Style::DecimalStyle, 2, 3, {}, 1234.5, "1234.50"},
             Case{Style::NoStyle, 0, 3, {}, 2.6, "3"},
         }) {
        QVENumberFormatter f;
        f.setNumberStyle(c.style);
        f.setMaximumFractionDigits(c.maxDigits);
        f.setMinimumFractionDigits(c.minDigits);
        f.setPositiveSuffix(c.suffix);
        // The negative suffix is a setting of its own, and the row with -12.34 would lose its
        // degree sign without it.
        f.setNegativeSuffix(c.suffix);
        const QString text = f.stringFromNumber(c.value);
        EXPECT_EQ(text, c.text) << c.style << " " << c.value;
        // Works out the number the text stands for: "50% of it" loses its six suffix characters,
        // then the sign, and leaves 50, which percent style halves to 0.5 by dividing by 100. For
        // 0.4567 shown as "45.7%" the result is 0.457, the rounded number.
        const double shown = c.text.chopped(c.suffix.size()).remove(u'%').toDouble();
        // No row expects -1, so text that cannot be read back shows up as a mismatch.
        EXPECT_DOUBLE_EQ(f.numberFromString(text).value_or(-1), c.style == Style::PercentStyle ? shown / 100 : shown)
            << c.text.toStdString();
    }
    QVENumberFormatter percent;
    percent.setNumberStyle(QVENumberFormatter::PercentStyle);
    EXPECT_DOUBLE_EQ(percent.numberFromString(QStringLiteral("40")).value_or(-1), 0.4) << "the sign may be left out";
    percent.setNumberStyle(QVENumberFormatter::NumberStyle(2)); // no style of ours: kept
    EXPECT_EQ(percent.numberStyle(), QVENumberFormatter::PercentStyle);
}

// A field writes the same number again at every selection; every setting still shows.
TEST(NumberFormatter, TheSameNumberIsWrittenAnewAfterEachSetting) {
    QVENumberFormatter f;
    // The steps act on one formatter and build on each other, so their order is part of the test.
    // A minimum of 2 digits gives "25.00%", then a maximum of 0 overrides it and gives "25%". The
    // last step rounds 0.25 to a whole 0 and keeps the suffix set before it.
    const struct {
        std::function<void()> set;
        const char* text;
    } steps[] = {
        {[] {}, "0.25"},
        {[&] { f.setNumberStyle(QVENumberFormatter::PercentStyle); }, "25%"},
        {[&] { f.setMinimumFractionDigits(2); }, "25.00%"},
        {[&] { f.setMaximumFractionDigits(0); }, "25%"},
        {[&] { f.setPositiveSuffix(QStringLiteral(" up")); }, "25% up"},
        {[&] { f.setNumberStyle(QVENumberFormatter::NoStyle); }, "0 up"},
    };
    for (const auto& step : steps) {
        step.set();
        EXPECT_EQ(f.stringFromNumber(0.25), QString::fromUtf8(step.text));
        EXPECT_EQ(f.stringFromNumber(0.25), QString::fromUtf8(step.text)) << "asked twice";
    }
    // The positive suffix " up" is still set here, yet a negative number takes only its own
    // suffix.
    f.setNegativeSuffix(QStringLiteral(" down"));
    EXPECT_EQ(f.stringFromNumber(-3), QStringLiteral("-3 down"));
    f.setNegativeSuffix(QStringLiteral(" under"));
    EXPECT_EQ(f.stringFromNumber(-3), QStringLiteral("-3 under"));
}

TEST(TextFields, BorderClipsWithAtMostHalfTheShorterSide) {
    // Half the shorter side is 16 / 2 = 8, which caps the radius of 20. The radius of 3 below
    // stays under the cap and is kept.
    EXPECT_EQ(QVETextCell::clipRadius(20, QRectF(0, 0, 60, 16)), 8);
    EXPECT_EQ(QVETextCell::clipRadius(3, QRectF(0, 0, 60, 16)), 3);
    // The title is centred vertically: 15 high in bounds of 21 leaves 3 above and 3 below.
    EXPECT_EQ(QVETextCell::titleRectForBounds(QRectF(0, 0, 60, 21), 14), QRectF(0, 3, 60, 15));
}

TEST(TextFields, BorderIsDrawnInsideTheFrame) {
    QVETextField field;
    appkit::setFrameSize(&field, {60, 16});
    // Too large for a height of 16, so the corners are cut with a radius of 8. That puts pixel (0,
    // 0) outside the shape and x = 30 on the straight part of the edge.
    field.setBorderRadius(20);
    field.setBorderWidth(1);
    field.setBorderColor(QColor(Qt::red));
    field.setBackgroundColor(QColor(Qt::blue));
    QImage img(60, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // Leaving out DrawWindowBackground keeps Qt from filling the widget's rectangle first, which
    // would make the cut corner opaque.
    field.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    img = img.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0) << "the rounded corner is clipped away";
    EXPECT_EQ(img.pixelColor(30, 0).red(), 255) << "a 1-point border on the top edge";
    EXPECT_EQ(img.pixelColor(30, 2), QColor(Qt::blue)) << "background inside the border";
}

// Disabled, a field's text (or placeholder) dims yet stays legible, and its border and
// background dim with it.
TEST(TextFields, ADisabledFieldLooksDisabledOnThePanel) {
    const QColor panel = QVEStyle::sidePanelColor();
    // Leaves the field in the state asked for, so the order of the shots decides how it ends up.
    auto shot = [&](QVETextField& field, bool enabled) {
        field.setEnabled(enabled);
        return test_input::renderOver(field, panel);
    };
    for (bool multiple : {false, true}) {
        QVETextField field;
        appkit::setFrameSize(&field, {120, 20});
        field.setHasMultipleValues(multiple);
        if (!multiple) field.setStandardizedValue(QStringLiteral("WWWW"));
        const double enabled = test_input::strongestContrast(shot(field, true), field.rect(), panel);
        const double disabled = test_input::strongestContrast(shot(field, false), field.rect(), panel);
        // Two limits hold the dimming in a band: with an enabled contrast of 8, a disabled one
        // from 1.5 to just below 4 passes.
        EXPECT_LT(disabled, enabled / 2) << multiple;
        EXPECT_GE(disabled, 1.5) << multiple;
    }
    QVETextField bordered;
    appkit::setFrameSize(&bordered, {60, 16});
    bordered.setBorderRadius(20);
    bordered.setBorderWidth(1);
    bordered.setBorderColor(QVEStyle::highlightColor());
    bordered.setBackgroundColor(QVEStyle::primaryTextBoxColor());
    // Declarators are evaluated from left to right, so the field is disabled from here on, and the
    // text colour checked last is read in that state.
    const QImage enabled = shot(bordered, true), disabled = shot(bordered, false);
    EXPECT_GE(test_input::contrast(enabled.pixelColor(30, 0), disabled.pixelColor(30, 0)), 2.0) << "border";
    EXPECT_NE(enabled.pixelColor(30, 8), disabled.pixelColor(30, 8)) << "background";
    EXPECT_EQ(bordered.textColor(), QVESystemMetrics::controlTextColor()) << "the colour given, whatever the state";
}

// The kit's other text boxes dim their text and box the same way.
TEST(TextFields, ADisabledTextViewOrCentredFieldDimsItsTextAndBox) {
    const QColor panel = QVEStyle::sidePanelColor();
    QVETextView view(QRectF(0, 0, 160, 40), nullptr);
    view.setStandardizedValue(QStringLiteral("WWWW"));
    QVECenteredTextField centred;
    centred.resize(160, 40);
    centred.setText(QStringLiteral("WWWW"));
    // The casts give both list entries one type, without which the braced list could not be
    // deduced.
    for (QWidget* box : {static_cast<QWidget*>(&view), static_cast<QWidget*>(&centred)}) {
        const QImage enabled = test_input::renderOver(*box, panel);
        box->setEnabled(false);
        const QImage disabled = test_input::renderOver(*box, panel);
        // A point near the lower right corner, taken as bare box. The box dims as well, so each
        // shot's text is measured against the box colour of the same shot.
        const QPoint empty(150, 30);
        const double text = test_input::strongestContrast(enabled, box->rect(), enabled.pixelColor(empty));
        const double dimmed = test_input::strongestContrast(disabled, box->rect(), disabled.pixelColor(empty));
        const char* name = box->metaObject()->className();
        EXPECT_LT(dimmed, text * 0.6) << name;
        EXPECT_GE(dimmed, 1.3) << name;
        EXPECT_NE(enabled.pixelColor(empty), disabled.pixelColor(empty)) << name << ": the box";
    }
}

TEST(TextFields, LabelFieldIsALeftAlignedCaption) {
    QVELabelTextField label;
    EXPECT_TRUE(label.isReadOnly());
    EXPECT_EQ(label.focusPolicy(), Qt::NoFocus);
    // Tests the one horizontal flag and leaves the vertical alignment open.
    EXPECT_TRUE(label.alignment() & Qt::AlignLeft);
    EXPECT_EQ(label.textColor(), QVESystemMetrics::disabledControlTextColor());
}

} // namespace

namespace {

// Text too long for its field shows its beginning once no edit is running, whether it was
// set from the model or typed: two texts sharing a long beginning then look the same.
TEST(TextFields, TextTooLongShowsItsBeginningOutsideEditing) {
    FieldWindow w;
    const QString start = QStringLiteral("Barn owl of the northern forest");
    auto makeField = [&](double y) {
        auto* field = new QVETextField(&w.window);
        appkit::setFrame(field, {0, y, 60, 20});
        // A child added to a window that is already visible stays hidden until it is shown.
        field->show();
        return field;
    };
    QVETextField* reference = makeField(0);
    reference->setStandardizedValue(start);
    QVETextField* set = makeField(20);
    set->setStandardizedValue(start + QStringLiteral(" and its chicks"));
    QVETextField* typed = makeField(40);
    w.typeAndLeave(typed, start + QStringLiteral(" and ITS NEST"));
    // The three texts differ only after `start`, which is itself too wide for 60 pixels. A field
    // still scrolled to where typing stopped would show its tail and fail the comparison.
    const QImage expected = test_input::render(*reference);
    EXPECT_TRUE(test_input::render(*set) == expected) << "set from the model";
    EXPECT_TRUE(test_input::render(*typed) == expected) << "typed, then left";
}

TEST(TextFields, SelectedTextTakesTheThemeSelectionColour) {
    // Tries both Qt base classes, since the boxes share no selectAll. A widget of neither kind
    // gets no selection and then fails the pixel count.
    auto selectAll = [](QWidget* w) {
        if (auto* line = qobject_cast<QLineEdit*>(w)) line->selectAll();
        if (auto* text = qobject_cast<QPlainTextEdit*>(w)) text->selectAll();
    };
    const std::function<QWidget*(QWidget*)> makers[] = {
        [](QWidget* p) { return new QVETextField(p); },
        [](QWidget* p) { return new QVETextView(p); },
        [](QWidget* p) { return new QVECenteredTextField(p); },
        [](QWidget* p) {
            auto* field = new QVEDoubleClickEditTextField(p);
            field->makeEditable();
            return field;
        },
    };
    for (const auto& make : makers) {
        QWidget window;
        window.resize(220, 60);
        QWidget* field = make(&window);
        field->setGeometry(10, 10, 200, 40);
        if (auto* line = qobject_cast<QLineEdit*>(field)) line->setText(QStringLiteral("Owls read the stars"));
        if (auto* text = qobject_cast<QPlainTextEdit*>(field))
            text->setPlainText(QStringLiteral("Owls read the stars"));
        test_input::present(window);
        field->setFocus();
        selectAll(field);
        const QImage img = test_input::render(*field);
        // Counts pixels that match the theme colour exactly, so blended glyph edges do not add to
        // it. More than 40 of the 8000 pixels in a 200 by 40 field must match.
        int selected = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) selected += img.pixelColor(x, y) == QVEStyle::selectionColor();
        EXPECT_GT(selected, 40) << field->metaObject()->className();
    }
}

} // namespace
