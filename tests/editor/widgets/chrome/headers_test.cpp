/*
 * Checks the header views and the text field that becomes editable on a double click. The detail
 * header is followed through its layout: it builds constraints once it has both the flag and a
 * superview, swaps them for a custom set, and builds new ones when that set is taken away. The
 * editable field is driven by simulated mouse and key input, and its finish action is recorded by
 * small receiver objects. A double click opens editing, Return or the end of editing closes it and
 * reports, and giving up focus closes it silently.
 */
#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/chrome/QVEDetailHeaderView.h>
#include <editor/widgets/chrome/QVEDoubleClickEditTextField.h>
#include <editor/widgets/chrome/QVEToolHeader.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <tests/editor/widgets/test_input.h>

namespace {

using appkit::LayoutAttribute;
using appkit::LayoutConstraint;

TEST(DetailHeader, PinsItselfOnceItHasASuperviewAndTheFlag) {
    QWidget window;
    window.resize(300, 200);
    auto* header = new QVEDetailHeaderView;
    // The flag is set first on purpose, so that gaining a superview is the step that creates the
    // constraints.
    header->setUsesConstraints(true);
    EXPECT_FALSE(header->defaultConstraints()) << "nothing is made before a superview";

    header->setParent(&window);
    ASSERT_TRUE(header->defaultConstraints());
    // The list is copied, and its shared pointers keep the old constraints alive after the header
    // drops them, so their inactive state can still be checked.
    const auto defaults = *header->defaultConstraints();
    ASSERT_EQ(defaults.size(), 4u);
    const LayoutAttribute attrs[] = {LayoutAttribute::Leading, LayoutAttribute::Trailing, LayoutAttribute::Top,
                                     LayoutAttribute::Height};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(defaults[i]->firstAttribute(), attrs[i]) << i;
        EXPECT_TRUE(defaults[i]->isActive()) << i;
    }
    EXPECT_EQ(defaults[3]->secondItem(), nullptr);
    EXPECT_EQ(defaults[3]->constant(), 20);
    EXPECT_FALSE(appkit::translatesAutoresizingMaskIntoConstraints(header));
    // Leading and trailing give the full width of 300, top gives y 0, and the fixed height gives
    // 20.
    appkit::LayoutEngine::layoutIfNeeded(&window);
    EXPECT_EQ(header->geometry(), QRect(0, 0, 300, 20)) << "along the top of the superview";

    // Own constraints replace the defaults; none brings the four back at once.
    const std::vector<std::shared_ptr<LayoutConstraint>> custom{
        LayoutConstraint::make(header, LayoutAttribute::Left, appkit::LayoutRelation::Equal, &window,
                               LayoutAttribute::Left, 1, 10),
        LayoutConstraint::make(header, LayoutAttribute::Top, appkit::LayoutRelation::Equal, &window,
                               LayoutAttribute::Top, 1, 30),
        LayoutConstraint::make(header, LayoutAttribute::Width, 100),
        LayoutConstraint::make(header, LayoutAttribute::Height, 40),
    };
    // One call does both jobs: it turns off the four defaults and turns on the new set. If both
    // stayed active, they would demand heights of 20 and 40 at once.
    header->setDefaultConstraints(custom);
    for (const auto& c : defaults) EXPECT_FALSE(c->isActive());
    for (const auto& c : custom) EXPECT_TRUE(c->isActive());
    appkit::LayoutEngine::layoutIfNeeded(&window);
    EXPECT_EQ(header->geometry(), QRect(10, 30, 100, 40));
    header->setDefaultConstraints(std::nullopt);
    for (const auto& c : custom) EXPECT_FALSE(c->isActive());
    ASSERT_TRUE(header->defaultConstraints());
    EXPECT_EQ(header->defaultConstraints()->size(), 4u);
    // The old constraints are still held by the local list, so a new one cannot have been given
    // the same address and the comparison is reliable.
    EXPECT_NE(header->defaultConstraints()->front(), defaults.front()) << "built anew";

    const auto active = *header->defaultConstraints();
    header->setUsesConstraints(false);
    for (const auto& c : active) EXPECT_TRUE(c->isActive()) << "turning the flag off leaves them";
}

TEST(DetailHeader, TitleAndPaint) {
    QWidget window;
    window.resize(200, 100);
    auto* header = new QVEDetailHeaderView(&window);
    EXPECT_EQ(header->title(), QString());
    header->setTitle(QStringLiteral("Animations"));
    EXPECT_EQ(header->title(), QStringLiteral("Animations"));
    EXPECT_EQ(header->titleField()->textColor(), QVEStyle::secondaryTextColor());
    EXPECT_EQ(header->titleField()->themeFont(), QVEStyle::mediumFont());
    appkit::setFrame(header, {0, 0, 200, 20});
    appkit::LayoutEngine::layoutIfNeeded(&window);
    // The middle of the header is (100, 10). One point of slack covers the rounding of
    // whole-number rectangles.
    EXPECT_NEAR(header->titleField()->geometry().center().x(), 100, 1) << "centred";
    EXPECT_NEAR(header->titleField()->geometry().center().y(), 10, 1);

    // The title is emptied so that no glyph can colour the samples taken in the middle column.
    header->setTitle(QString());
    const QImage img = test_input::render(*header);
    for (int x : {0, 100, 199}) {
        // The translucent highlight replaces the panel's colour (a blend would be opaque);
        // only the faint top of the header's own shadow shows through it.
        const QColor top = img.pixelColor(x, 0);
        EXPECT_NEAR(top.alpha(), QVEStyle::embossHighlightColor().alpha(), 16) << x << ": replaced, not blended";
        EXPECT_GT(top.lightness(), 220) << x;
        EXPECT_EQ(img.pixelColor(x, 1), QVEStyle::sidePanelColor()) << x;
        EXPECT_EQ(img.pixelColor(x, 19), QVEStyle::sidePanelColor()) << x;
    }
}

// The constructor and setters give it different colours, alignment and editing state first, so
// passing shows that awakeFromNib() overrides earlier values and does not just fill gaps.
TEST(ToolHeader, AwakeFromNibAppliesItsLookOverWhatWasSet) {
    QVEToolHeader header(QFont(), QColor(Qt::red), QColor(Qt::blue));
    header.setAlignment(Qt::AlignLeft);
    header.setReadOnly(false);
    header.awakeFromNib();
    EXPECT_EQ(header.backgroundColor(), QColor(0, 0, 0));
    EXPECT_EQ(header.textColor(), QColor(255, 255, 255));
    EXPECT_EQ(header.themeFont(), QVEStyle::smallFont());
    EXPECT_EQ(header.alignment(), Qt::AlignCenter);
    EXPECT_TRUE(header.isReadOnly());
    EXPECT_EQ(header.borderWidth(), 0);
}

// Keeps one entry per call, so a test can check both how often the action fired and which object
// sent it.
struct Finished : QObject {
    void done(QObject* sender) { senders.push_back(sender); }
    std::vector<QObject*> senders;
};

// Members are built in the order they are declared, so the window has to stand before the field
// that takes it as parent. The window then owns the field and deletes it.
struct EditWindow {
    QWidget window;
    QVEDoubleClickEditTextField* field = new QVEDoubleClickEditTextField(&window);
    Finished target;
    EditWindow() {
        window.resize(200, 40);
        field->setGeometry(0, 0, 200, 20);
        field->setText(QStringLiteral("Scene 1"));
        field->textDidFinishEditingAction().set(&target, &Finished::done);
        test_input::present(window);
    }
    // Qt delivers the second press of a double click as a separate event type, so a count of 2
    // sends that in place of a press. The point (20, 10) lies inside the 200 by 20 field, and the
    // release reports no button held.
    void press(int clickCount) {
        const QEvent::Type type = clickCount == 2 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
        test_input::mouse(field, type, {20, 10}, Qt::LeftButton);
        test_input::mouse(field, QEvent::MouseButtonRelease, {20, 10}, Qt::NoButton);
    }
};

TEST(DoubleClickEditTextField, SingleClicksAndKeysAreIgnored) {
    EditWindow w;
    w.press(1);
    test_input::key(w.field, Qt::Key_A, QStringLiteral("a"));
    test_input::key(w.field, Qt::Key_Return);
    EXPECT_FALSE(w.field->isEditable());
    EXPECT_FALSE(w.field->hasSelectedText());
    EXPECT_EQ(w.field->text(), QStringLiteral("Scene 1"));
    EXPECT_TRUE(w.target.senders.empty());
}

TEST(DoubleClickEditTextField, ADoubleClickEditsAndReturnReportsTheNewText) {
    EditWindow w;
    QString seen;
    struct Reader : QObject {
        QString* seen;
        // The text is read during the call itself, which shows what a receiver finds at that
        // moment. The cast is valid because the sender is the field, which is a line edit.
        void done(QObject* s) { *seen = static_cast<QLineEdit*>(s)->text(); }
    } reader;
    reader.seen = &seen;
    w.field->textDidFinishEditingAction().set(&reader, &Reader::done);
    // A triple click: presses with counts 1, 2 and 3; editing starts at the second.
    w.press(1);
    EXPECT_FALSE(w.field->isEditable());
    w.press(2);
    EXPECT_TRUE(w.field->isEditable());
    w.press(1);
    EXPECT_TRUE(w.field->isEditable());
    // Selecting the old text makes the typed letters replace "Scene 1" instead of being added to
    // it.
    w.field->selectAll();
    test_input::type(w.field, QStringLiteral("Intro"));
    test_input::key(w.field, Qt::Key_Return);
    EXPECT_EQ(seen, QStringLiteral("Intro")) << "the text is already the new one";
    EXPECT_FALSE(w.field->isEditable());
}

TEST(DoubleClickEditTextField, EndingUnchangedReportsOnceResigningNothing) {
    EditWindow w;
    w.field->makeEditable();
    EXPECT_TRUE(w.field->isEditable());
    // Ending is called directly with the text untouched: the action must fire even when nothing
    // was changed.
    w.field->textDidEndEditing();
    ASSERT_EQ(w.target.senders.size(), 1u);
    EXPECT_EQ(w.target.senders[0], w.field);
    EXPECT_FALSE(w.field->isEditable());

    w.field->makeEditable();
    // Giving up focus succeeds and ends editing, but the count of senders must stay at the one
    // from before.
    EXPECT_TRUE(w.field->resignFirstResponder());
    EXPECT_FALSE(w.field->isEditable());
    EXPECT_EQ(w.target.senders.size(), 1u) << "resigning alone sends nothing";

    // Without a target the end is silent.
    w.field->textDidFinishEditingAction().clear();
    w.field->makeEditable();
    // With the action cleared, ending must still close the field, so closing does not depend on
    // having a receiver.
    w.field->textDidEndEditing();
    EXPECT_FALSE(w.field->isEditable());
}

} // namespace
