/*
 * Checks a control that joins two number fields with a lock, so that editing one side scales the
 * other. A table of edits covers the ratio rule and its zero cases, with an observer confirming
 * that each edit reports the whole pair once. The remaining tests cover which values the control
 * accepts, its fixed layout and key order, and the captions, which are children of the superview
 * rather than of the control. The last one lays out the same parts through constraints, where the
 * order of the setup calls matters.
 */
#include <platform/appkit/constraints.h>
#include <platform/appkit/geometry.h>
#include <editor/widgets/compound/QVELinkedFieldControl.h>
#include <editor/widgets/controls/QVELabelTextField.h>
#include <editor/widgets/controls/QVENumberTextField.h>
#include <editor/widgets/controls/QVEToggleButton.h>

#include <gtest/gtest.h>

#include <tests/editor/widgets/observer_recorder.h>
#include <tests/editor/widgets/test_input.h>

#include <memory>

namespace {

// Fields of 50 by 22 with gaps of 5. There is no parent, so the caller's pointer is the owner.
std::unique_ptr<QVELinkedFieldControl> makePair() {
    return std::make_unique<QVELinkedFieldControl>(QSizeF(50, 22), 5, QStringLiteral("Width"), QStringLiteral("Height"),
                                                   1);
}

struct EditCase {
    const char* name;
    bool linked;
    double left, right;                         // the pair shown
    // Applied in order, each starting from the pair the previous one left behind.
    std::vector<std::pair<char, double>> edits; // 'l' or 'r', number
    double expectLeft, expectRight;
};

class LinkedFields : public ::testing::TestWithParam<EditCase> {};

TEST_P(LinkedFields, EditingOneSideScalesTheOtherWhileLinked) {
    const EditCase& c = GetParam();
    auto pair = makePair();
    ObserverRecorder observer;
    // Shows the starting pair without a report, so the call count below equals the number of
    // edits.
    observer.configureControl(*pair, QStringLiteral("size"), false, {}, QVariantList{c.left, c.right});
    pair->setLinked(c.linked);
    for (const auto& [side, number] : c.edits) {
        if (side == 'l')
            pair->setLeftValue(number);
        else
            pair->setRightValue(number);
    }
    EXPECT_DOUBLE_EQ(pair->leftValue(), c.expectLeft) << c.name;
    EXPECT_DOUBLE_EQ(pair->rightValue(), c.expectRight) << c.name;
    ASSERT_EQ(observer.calls.size(), c.edits.size());
    EXPECT_EQ(observer.calls.back().value, QVariant(QVariantList{c.expectLeft, c.expectRight})) << c.name;
    EXPECT_EQ(observer.calls.back().key, QStringLiteral("size"));
}

// While linked, the other side keeps the old ratio: from 4 and 2, left 6 gives 6 * 2 / 4 = 3, and
// right 1 gives left 2. If both were 0 there is no ratio and the other side takes the same number;
// if only the edited side was 0 the other stays. Going through 0 loses the ratio, so the next 2
// gives 2 and 2. In the last case a base of 0 would make both sides 0 and give 4 and 4 instead of
// 4 and 0.
INSTANTIATE_TEST_SUITE_P(Pairs, LinkedFields,
                         ::testing::Values(EditCase{"ratio", true, 4, 2, {{'l', 6}}, 6, 3},
                                           EditCase{"zeros", true, 0, 0, {{'l', 5}}, 5, 5},
                                           EditCase{"left zero", true, 0, 3, {{'l', 5}}, 5, 3},
                                           EditCase{"through zero", true, 4, 2, {{'l', 0}, {'l', 2}}, 2, 2},
                                           EditCase{"unlocked", false, 4, 2, {{'l', 6}}, 6, 2},
                                           EditCase{"right side", true, 4, 2, {{'r', 1}}, 2, 1},
                                           // The base of the next ratio is the number given (0.0004), not
                                           // the 0 its field shows.
                                           EditCase{"given not shown", true, 4, 2, {{'l', 0.0004}, {'l', 4}}, 4, 0}),
                         [](const auto& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "left zero" becomes left_zero.
                             std::string n = param.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST(LinkedFieldControl, ShowsPairsAndSizesOnly) {
    auto pair = makePair();
    pair->setStandardizedValue(QSizeF(30, 40));
    EXPECT_EQ(pair->leftValue(), 30);
    EXPECT_EQ(pair->rightValue(), 40);
    // A list of three and a string are not pairs and leave 30 and 40 in place. The value reads
    // back as a list even though it was set as a size.
    pair->setStandardizedValue(QVariantList{1, 2, 3});
    pair->setStandardizedValue(QStringLiteral("7,8"));
    EXPECT_EQ(pair->standardizedValue(), QVariant(QVariantList{30.0, 40.0}));
    EXPECT_EQ(pair->leftField()->text(), QStringLiteral("30.0")) << "one minimum fraction digit";
}

TEST(LinkedFieldControl, LayoutLockAndKeyChain) {
    auto pair = makePair();
    // The parts run left to right: the lock starts at 50 + 5 = 55, the right field at 55 + 16 + 5
    // = 76, and the total width is 76 + 50 = 126. The lock is 16 high, so (22 - 16) / 2 = 3
    // centres it.
    EXPECT_EQ(appkit::frame(pair->leftField()), QRectF(0, 0, 50, 22));
    EXPECT_EQ(appkit::frame(pair->linkToggle()), QRectF(55, 3, 16, 16));
    EXPECT_EQ(appkit::frame(pair->rightField()), QRectF(76, 0, 50, 22));
    EXPECT_EQ(appkit::frame(pair.get()).size(), QSizeF(126, 22));
    EXPECT_TRUE(pair->maintainFirstResponder());
    EXPECT_EQ(pair->firstKeyView(), pair->leftField());
    // Tab goes from one field straight to the other; the lock takes no focus.
    EXPECT_EQ(pair->leftField()->nextInFocusChain(), pair->rightField());
    EXPECT_EQ(pair->linkToggle()->focusPolicy(), Qt::NoFocus);

    ObserverRecorder observer;
    pair->setControlDelegate(&observer);
    EXPECT_TRUE(pair->isLinked());
    test_input::click(pair->linkToggle());
    EXPECT_FALSE(pair->isLinked());
    EXPECT_TRUE(observer.calls.empty()) << "the lock reports nothing";
}

TEST(LinkedFieldControl, SubtitlesLiveInTheSuperviewUnderTheirFields) {
    appkit::View<QWidget> superview;
    superview.resize(200, 80);
    auto* pair =
        new QVELinkedFieldControl(QSizeF(50, 22), 5, QStringLiteral("Width"), QStringLiteral("Height"), 1, &superview);
    EXPECT_EQ(pair->leftSubtitleLabel()->parentWidget(), &superview);
    EXPECT_EQ(pair->leftSubtitle(), QStringLiteral("Width"));
    appkit::setFrameOrigin(pair, {10, 10});
    superview.resize(220, 90);
    // The caption lies in the superview's coordinates and the field in the control's, so the field
    // is shifted by the control's origin before the two centres are compared.
    const QRectF field = appkit::frame(pair->leftField()).translated(appkit::frame(pair).topLeft());
    const QRectF label = appkit::frame(pair->leftSubtitleLabel());
    EXPECT_NEAR(label.center().x(), field.center().x(), 0.5);
    // The captions are not children of the control, so Qt does not delete them along with it; the
    // control has to remove them itself.
    delete pair;
    EXPECT_TRUE(superview.findChildren<QVELabelTextField*>().isEmpty()) << "the subtitles go with the control";
}

TEST(LinkedFieldControl, AutoLayoutPlacesThePartsAndCaptionsUntilSwitchedOff) {
    appkit::View<QWidget> superview;
    superview.resize(300, 200);
    // Created without a parent on purpose: auto layout and the margin must be set before the
    // control joins a superview.
    auto* pair = new QVELinkedFieldControl(QSizeF(50, 22), 5, QStringLiteral("Width"), QStringLiteral("Height"), 1);
    pair->setUsesAutoLayout(true);
    pair->setMargin(20); // read when the constraints are made, not later
    // Joining the superview activates them.
    pair->setParent(&superview);
    pair->move(20, 30);
    // Moves the parts off their places, so the expected frames can only come from the layout pass.
    pair->rightField()->move(0, 0);
    pair->linkToggle()->move(0, 0);
    appkit::LayoutEngine::layoutIfNeeded(&superview);
    EXPECT_TRUE(pair->usesAutoLayout());
    EXPECT_EQ(pair->leftField()->geometry(), QRect(0, 0, 50, 22));
    EXPECT_EQ(pair->linkToggle()->geometry(), QRect(55, 3, 16, 16));
    EXPECT_EQ(pair->rightField()->geometry(), QRect(76, 0, 50, 22));
    const QRect caption = pair->rightSubtitleLabel()->geometry();
    // Control x 20, plus field x 76, plus half the field's width of 50: the caption's centre lies
    // at 121.
    EXPECT_NEAR(caption.x() + caption.width() / 2.0, 20 + 76 + 25, 0.5);
    EXPECT_EQ(caption.y(), 30 + 22 + 2) << "2 points under its field";
    EXPECT_LT(caption.width(), 50) << "as wide as its text";

    pair->setUsesAutoLayout(false);
    EXPECT_FALSE(pair->usesAutoLayout());
    // Displaced once more; a constraint still active would bring the field back to x 76.
    pair->rightField()->move(0, 0);
    appkit::LayoutEngine::layoutIfNeeded(&superview);
    EXPECT_EQ(pair->rightField()->pos(), QPoint(0, 0)) << "deactivated constraints place nothing";
}

} // namespace
