// The observable-control contract over every base control: what each reports, in
// which order, which values it takes, and how it shows "Multiple Values".

#include <editor/widgets/controls/QVEButton.h>
#include <editor/widgets/controls/QVEControlObserver.h>
#include <editor/widgets/controls/QVEFileButton.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVEPopUpButton.h>
#include <editor/widgets/controls/QVESlider.h>
#include <editor/widgets/controls/QVESwitchButton.h>
#include <editor/widgets/controls/QVETextButton.h>
#include <editor/widgets/controls/QVETextField.h>
#include <editor/widgets/controls/QVETextView.h>
#include <editor/widgets/steps/QVEScroller.h>

#include <gtest/gtest.h>

#include <QScrollBar>

#include <tests/editor/widgets/observer_recorder.h>
#include <tests/editor/widgets/test_input.h>

#include <functional>
#include <memory>

namespace {

// One control with the values and reports expected of it, read by the parameterised tests below.
// What is set and what is read back are separate fields because they can differ: the button takes
// 5 and reads 1. `edit` must cause exactly the calls in `reports`, in that order.
struct ControlCase {
    const char* name;
    std::function<QVEObservableControl*(QWidget*)> make;
    // What the author does to make the control report.
    std::function<void(QVEObservableControl*)> edit;
    std::vector<std::string> reports; // the calls of one edit, in order
    QVariant accepted;                // a value it takes, and what it then reads
    QVariant acceptedReads;
    QVariant ignored;       // a value it ignores (invalid: none)
    QVariant multipleReads; // what it reads while the flag is set
};

void clickButton(QVEObservableControl* c) { test_input::click(c->controlView()); }

// The cast holds only for rows whose control is a QVETextField or derives from it, as the number
// field does. A digit is typed because both kinds accept it. It joins the text already there, so
// the tests compare with the control's own value and not with a fixed one.
void typeAndEnd(QVEObservableControl* c) {
    auto* field = static_cast<QVETextField*>(c->controlView());
    field->setFocus();
    test_input::type(field, QStringLiteral("7"));
    field->endEditing();
}

std::vector<ControlCase> cases() {
    // Each row fills ControlCase by position, so a new field there must be added to every row at
    // the same place. The values while flagged differ by control: the button, switch, number field
    // and slider read zero, the text field reads an empty string, the pop-up reads an invalid
    // QVariant, and the text and file buttons go on reading their value.
    return {
        {"button",
         [](QWidget* w) { return new QVEButton(QRectF(0, 0, 60, 20), w); },
         clickButton,
         {"updated", "activated"},
         5,
         1,
         QStringLiteral("1"),
         0},
        {"switch",
         [](QWidget* w) { return new QVESwitchButton(w); },
         clickButton,
         {"updated", "activated"},
         true,
         1,
         QStringLiteral("yes"),
         0},
        {"text button",
         [](QWidget* w) { return new QVETextButton(w); },
         clickButton,
         {"updated", "activated"},
         12,
         QStringLiteral("12"),
         QVariantMap(),
         QStringLiteral("12")},
        {"file button",
         [](QWidget* w) { return new QVEFileButton(w); },
         clickButton,
         {"updated", "activated"},
         QStringLiteral("/tmp/a.png"),
         QStringLiteral("/tmp/a.png"),
         QVariant(),
         QStringLiteral("/tmp/a.png")},
        {"pop-up",
         [](QWidget* w) {
             auto* p = new QVEPopUpButton(w);
             // The list has to be there before a test sets "b", since the value is shown by
             // selecting an item.
             p->setSelectableValues({QStringLiteral("a"), QStringLiteral("b")});
             return p;
         },
         [](QVEObservableControl* c) {
             auto* p = static_cast<QVEPopUpButton*>(c->controlView());
             // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the
             // signal is sent by hand. The index comes first, so that whoever handles the signal
             // finds the new item selected. Index 0 also differs from the accepted "b", which
             // makes this a real change.
             p->setCurrentIndex(0);
             emit p->activated(0);
         },
         {"updated"},
         QStringLiteral("b"),
         QStringLiteral("b"),
         QVariant(),
         QVariant()},
        {"text field",
         [](QWidget* w) { return new QVETextField(w); },
         typeAndEnd,
         {"updated"},
         QStringLiteral("x"),
         QStringLiteral("x"),
         QVariant(),
         QString()},
        {"number field",
         [](QWidget* w) { return new QVENumberTextField(w); },
         typeAndEnd,
         {"updated"},
         2.5,
         2.5,
         QVariant(),
         0.0},
        {"slider",
         [](QWidget* w) { return new QVESlider(QRectF(0, 0, 200, 20), w); },
         [](QVEObservableControl* c) { test_input::click(c->controlView(), QPointF(150, 10)); },
         {"updated"},
         0.25,
         0.25,
         QStringLiteral("0.5"),
         0.0},
    };
}

// Carries nothing but the row. Each test builds its control as a child of a local window, which
// deletes it at the end of the test.
class ObservableControls : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ObservableControls, ReportsInOrderWithTheValueAndKeyOfTheMoment) {
    const ControlCase& c = GetParam();
    QWidget window;
    window.resize(300, 100);
    QVEObservableControl* control = c.make(&window);
    test_input::present(window);
    ObserverRecorder observer;
    observer.configureControl(*control, QStringLiteral("opacity"), false, {}, c.accepted);
    c.edit(control);
    // An assertion that stops the test, because front() on an empty list of calls is undefined. No
    // row expects an empty list, so a match guarantees a first call.
    ASSERT_EQ(observer.names(), c.reports) << c.name;
    EXPECT_EQ(observer.calls.front().control, control);
    EXPECT_EQ(observer.calls.front().key, QStringLiteral("opacity"));
    // The recorder took its value during the report, so the control must have stored the new value
    // before it reported.
    EXPECT_EQ(observer.calls.front().value, control->standardizedValue());
}

TEST_P(ObservableControls, TakesItsValueTypesAndIgnoresOthers) {
    const ControlCase& c = GetParam();
    QWidget window;
    QVEObservableControl* control = c.make(&window);
    control->setStandardizedValue(c.accepted);
    EXPECT_EQ(control->standardizedValue(), c.acceptedReads) << c.name;
    if (c.ignored.isValid()) {
        // An ignored value must leave the earlier one in place: the slider at 0.25 is given the
        // string "0.5" and still reads 0.25.
        control->setStandardizedValue(c.ignored);
        EXPECT_EQ(control->standardizedValue(), c.acceptedReads) << c.name << " took an ignored value";
    }
}

TEST_P(ObservableControls, ShowsMultipleValuesWhileFlaggedAndTheValueAgainAfter) {
    const ControlCase& c = GetParam();
    QWidget window;
    QVEObservableControl* control = c.make(&window);
    control->setStandardizedValue(c.accepted);
    control->setHasMultipleValues(true);
    EXPECT_EQ(control->standardizedValue(), c.multipleReads) << c.name;
    // A value arriving while flagged still shows the multiple-values form.
    control->setStandardizedValue(c.accepted);
    EXPECT_EQ(control->standardizedValue(), c.multipleReads) << c.name;
    control->setHasMultipleValues(false);
    // The value is set again because clearing the flag need not bring it back: a pop-up button
    // then still has nothing selected.
    control->setStandardizedValue(c.accepted);
    EXPECT_EQ(control->standardizedValue(), c.acceptedReads) << c.name;
}

TEST_P(ObservableControls, HoldsItsObserverWithoutOwningIt) {
    const ControlCase& c = GetParam();
    QWidget window;
    window.resize(300, 100);
    QVEObservableControl* control = c.make(&window);
    test_input::present(window);
    {
        auto observer = std::make_shared<ObserverRecorder>();
        control->setControlDelegate(observer);
        EXPECT_EQ(control->controlDelegate(), observer.get());
        // The weak pointer tells whether the control took a share of its own. Once the test drops
        // its pointer, the recorder is gone unless something else holds it.
        std::weak_ptr<ObserverRecorder> watch = observer;
        observer.reset();
        EXPECT_TRUE(watch.expired()) << c.name << " keeps its observer alive";
    }
    // The control has to notice that its observer died and answer null, not an address that no
    // longer holds an object.
    EXPECT_EQ(control->controlDelegate(), nullptr);
    c.edit(control); // reports go nowhere and nothing breaks
}

// GoogleTest allows only letters, digits and underscores in these names, so "pop-up" becomes
// "pop_up" and "text button" becomes "text_button". Names must still be unique after the
// replacement.
INSTANTIATE_TEST_SUITE_P(Base, ObservableControls, ::testing::ValuesIn(cases()), [](const auto& param) {
    std::string n = param.param.name;
    for (char& ch : n)
        if (ch == ' ' || ch == '-') ch = '_';
    return n;
});

TEST(ObservableControls, TextViewReportsEveryChangeButOnlyInAWindow) {
    // Has no parent and is never shown, so changing its text reports nothing although an observer
    // is set.
    QVETextView loose;
    ObserverRecorder observer;
    loose.setControlDelegate(&observer);
    loose.setPlainText(QStringLiteral("abc"));
    EXPECT_TRUE(observer.calls.empty());

    QWidget window;
    window.resize(300, 200);
    auto* view = new QVETextView(QRectF(0, 0, 200, 100), &window);
    test_input::present(window);
    observer.configureControl(*view, QStringLiteral("subtitle"), false, {}, QStringLiteral(""));
    ASSERT_TRUE(observer.calls.empty()) << "setting a value is no edit";
    view->setFocus();
    test_input::type(view, QStringLiteral("abc"));
    // Three keys give three reports, holding "a", "ab" and "abc". A text field, in contrast,
    // reports once when its edit ends.
    ASSERT_EQ(observer.calls.size(), 3u);
    EXPECT_EQ(observer.calls[0].value, QStringLiteral("a"));
    EXPECT_EQ(observer.calls[2].value, QStringLiteral("abc"));
    EXPECT_EQ(observer.calls[2].key, QStringLiteral("subtitle"));

    // The flag alone leaves the text as it was. It is empty after the next value arrives, here 42,
    // with the flag still set.
    view->setHasMultipleValues(true);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("abc"));
    view->setStandardizedValue(42);
    EXPECT_EQ(view->toPlainText(), QString());
}

// Text longer than the view scrolls with the kit's dark scroller, not the desktop's light bar.
TEST(ObservableControls, TextViewScrollsWithTheKitsScroller) {
    QWidget window;
    window.resize(300, 200);
    auto* view = new QVETextView(QRectF(0, 0, 200, 60), &window);
    QStringList lines;
    // Twenty lines cannot fit into a height of 60, which makes the view show its vertical bar.
    for (int i = 0; i < 20; ++i) lines << QStringLiteral("line %1").arg(i);
    view->setStandardizedValue(lines.join(u'\n'));
    test_input::present(window);
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_NE(qobject_cast<QVEScroller*>(bar), nullptr);
    const QImage shot = test_input::render(*view);
    // The middle of the bar, three pixels above its lower end, where the slot is bare while the
    // text stands at its beginning. The point is mapped because the shot covers the whole view and
    // not the bar alone.
    const QPoint slot = bar->mapTo(view, QPoint(bar->width() / 2, bar->height() - 3));
    EXPECT_LT(shot.pixelColor(slot).lightness(), 100) << "a dark slot at the bottom of the bar";
}

TEST(ObservableControls, ConfigurationRunsTheSupplementalSetupWithTheDataSource) {
    // A control opts in through respondsToSupplementalSetup and hands out the function to run.
    // Keeping that function in a member lets the test supply its own.
    class Setupable : public QVETextField {
    public:
        bool respondsToSupplementalSetup() const override { return true; }
        SupplementalSetup supplementalSetup() const override { return setup; }
        SupplementalSetup setup;
    };
    class DataSource : public QVEEditorChildViewDataSource {};
    Setupable field;
    DataSource source;
    QVEObservableControl* seenControl = nullptr;
    QVEEditorChildViewDataSource* seenSource = nullptr;
    // Must be assigned before configureControl, which runs it. The two pointers start as null, so
    // a setup that never ran fails the checks below.
    field.setup = [&](QVEObservableControl* c, QVEEditorChildViewDataSource* s) {
        seenControl = c;
        seenSource = s;
        EXPECT_EQ(c->standardizedValue(), QStringLiteral("v")) << "runs after the value is set";
    };
    ObserverRecorder observer;
    observer.configureControl(field, QStringLiteral("k"), false, {}, QStringLiteral("v"), &source);
    EXPECT_EQ(seenControl, &field);
    EXPECT_EQ(seenSource, &source);
    EXPECT_EQ(field.controlDelegate(), &observer);
}

} // namespace
