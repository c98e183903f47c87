/*
 * Checks a text field that turns one phrase into a link, a text field that centres its line, and a
 * scroller with an optional slot. The link tests share a fixture that configures the field fully
 * before waking it, then replaces the logger and the URL opener with recorders, so a click can be
 * followed from pixel to character, to the opener and on to the logged event. A link lasts only
 * until the text is written again. The other two tests compare computed rectangles with rendered
 * pixels.
 */
#include <editor/widgets/steps/QVECenteredTextField.h>
#include <editor/widgets/steps/QVEHyperLinkField.h>
#include <editor/widgets/steps/QVEScroller.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <gtest/gtest.h>

#include <tests/editor/widgets/test_input.h>

namespace {

struct LoggedEvent {
    quint64 type;
    QString name;
    QVariantMap properties;
};

// Overriding one logEvent hides the base class's other overloads of that name, so the using
// declaration brings them back for calls made through this type. The two unnamed strings are
// dropped; type, name and properties are what the tests compare.
struct RecordingLogger : QFNActivityLogger {
    using QFNActivityLogger::logEvent;
    void logEvent(quint64 type, const QString& name, const QString&, const QString&,
                  const QVariantMap& properties) override {
        events.push_back({type, name, properties});
    }
    std::vector<LoggedEvent> events;
};

// The opener captures this, so a LinkField must stay where it was built; a copy would still write
// to the first one's list. Setting opens to false makes the opener report failure, though it still
// records the address.
struct LinkField {
    QVEHyperLinkField field;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::vector<QUrl> opened;
    bool opens = true;
    LinkField(const QString& text, const QString& phrase) {
        field.resize(400, 24);
        field.setStringValue(text);
        field.setTextColor(QColor(200, 200, 200));
        field.setFont(QVEStyle::mediumFont());
        field.setLink(QStringLiteral("https://example.com/guide"));
        field.setLinkString(phrase);
        field.setLinkEventName(QStringLiteral("Guide"));
        field.setActivityLogger(logger);
        field.setURLOpener([this](const QUrl& url) {
            opened.push_back(url);
            return opens;
        });
        // This comes last because it puts the link on the text from the values set above. A later
        // text write would take the link off again.
        field.awakeFromNib();
    }
    // A point inside the character at index.
    QPointF pointIn(int index) {
        // Finds the first column that belongs to the next character and steps one back, which is
        // the last column of the wanted one. For index 10 it looks for character 11. The last
        // character has no successor, so it gives (-1, -1), as does an index not found on row 10;
        // callers have to check for that.
        for (int x = 0; x < field.width(); ++x)
            if (field.characterIndexAt({double(x), 10}) == index + 1) return {x - 1.0, 10};
        return {-1, -1};
    }
};

// In this text the first "guide" covers characters 9 to 13 and the second starts at 23. Both ends
// and the character just after are checked, so a range one too long or too short fails.
TEST(HyperLinkField, OnlyTheFirstPhraseTakesTheLinkStyle) {
    LinkField w(QStringLiteral("Read the guide online, guide included"), QStringLiteral("guide"));
    EXPECT_EQ(w.field.linkAt(9), QUrl(QStringLiteral("https://example.com/guide")));
    EXPECT_EQ(w.field.linkAt(13), QUrl(QStringLiteral("https://example.com/guide")));
    EXPECT_TRUE(w.field.linkAt(14).isEmpty());
    EXPECT_TRUE(w.field.linkAt(23).isEmpty()) << "the second occurrence stays plain";
    const auto link = w.field.styleAt(10);
    EXPECT_EQ(link.color, QVEStyle::secondaryBrightColor());
    EXPECT_EQ(link.font, QVEStyle::largeBoldFont());
    EXPECT_TRUE(link.underline);
    const auto plain = w.field.styleAt(2);
    EXPECT_EQ(plain.color, QColor(200, 200, 200));
    EXPECT_EQ(plain.font, QVEStyle::mediumFont());
    EXPECT_FALSE(plain.underline);

    // Without a link style the range keeps the base style and still links.
    w.field.setLinkStyle(std::nullopt);
    EXPECT_FALSE(w.field.styleAt(10).underline);
    EXPECT_EQ(w.field.styleAt(10).color, QColor(200, 200, 200));
    EXPECT_FALSE(w.field.linkAt(10).isEmpty());
}

// In these cases the link, the phrase or a match between them is lacking, and resetLink must then
// mark nothing. An unset optional stands for a value that was never given.
TEST(HyperLinkField, BadLinksLeaveTheTextAlone) {
    struct Case {
        const char* name;
        std::optional<QString> link, phrase;
    } cases[] = {
        {"no link", std::nullopt, QStringLiteral("guide")},
        {"not an address", QStringLiteral("not a url"), QStringLiteral("guide")},
        {"no phrase", QStringLiteral("https://example.com"), std::nullopt},
        {"phrase missing", QStringLiteral("https://example.com"), QStringLiteral("manual")},
    };
    for (const Case& c : cases) {
        QVEHyperLinkField field;
        field.setStringValue(QStringLiteral("Read the guide online"));
        field.setLink(c.link);
        field.setLinkString(c.phrase);
        field.resetLink();
        // The text has 21 characters, so the loop covers all of it.
        for (int i = 0; i < 21; ++i) EXPECT_TRUE(field.linkAt(i).isEmpty()) << c.name << i;
    }
}

// The click is resolved to a character first: index 10 lies inside "guide", which covers 9 to 13,
// and index 2 lies inside "Read". The event is logged only after the opener reports success.
TEST(HyperLinkField, AClickOnTheLinkOpensItAndRecordsTheEvent) {
    LinkField w(QStringLiteral("Read the guide online"), QStringLiteral("guide"));
    const QPointF onLink = w.pointIn(10);
    // pointIn answers -1 when it finds nothing. Stopping here keeps a failed lookup from looking
    // like a link that does not react.
    ASSERT_GE(onLink.x(), 0);
    test_input::click(&w.field, w.pointIn(2));
    EXPECT_TRUE(w.opened.empty()) << "outside the link";
    test_input::click(&w.field, onLink);
    // The size is asserted before the first element is read, because indexing an empty vector is
    // undefined; the event list below is treated the same way.
    ASSERT_EQ(w.opened.size(), 1u);
    EXPECT_EQ(w.opened[0], QUrl(QStringLiteral("https://example.com/guide")));
    ASSERT_EQ(w.logger->events.size(), 1u);
    EXPECT_EQ(w.logger->events[0].type, quint64(QFNActivityEventTypeNavigation));
    EXPECT_EQ(w.logger->events[0].name, QStringLiteral("Navigation"));
    EXPECT_EQ(
        w.logger->events[0].properties,
        (QVariantMap{{"Activity", "Follow Link"}, {"Destination", "Guide"}, {"URL", "https://example.com/guide"}}));

    w.opens = false;
    // The failure message goes to standard output, so capture has to start before the click, and
    // it must be ended by GetCapturedStdout before another capture can begin. The comparison is
    // exact, down to the newline.
    testing::internal::CaptureStdout();
    test_input::click(&w.field, onLink);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unable to open hyperlink, \"https://example.com/guide\", in text, \"Read the guide online\"\n");
    // The opener adds the address before it returns false, so the failed attempt counts here but
    // not in the event list.
    EXPECT_EQ(w.opened.size(), 2u);
    EXPECT_EQ(w.logger->events.size(), 1u) << "an address that cannot open records nothing";

    // Even writing the same text drops the link, so code that changes the text has to call
    // resetLink afterwards.
    w.field.setStringValue(QStringLiteral("Read the guide online"));
    test_input::click(&w.field, onLink);
    EXPECT_EQ(w.opened.size(), 2u) << "plain text again until the link is reset";
}

// The height left over is split evenly, (40 - 19) / 2 = 10.5. The inset is taken from the left
// only: 300 - 16 = 284, and 300 - 4 = 296 for the smaller inset. The line height of 19 matches the
// theme font's point size.
TEST(CenteredTextField, TextStandsCentredAndIndented) {
    EXPECT_EQ(QVECenteredTextField::centeredRectForRect({0, 0, 300, 40}, 16, 19), QRectF(16, 10.5, 284, 19));
    EXPECT_EQ(QVECenteredTextField::centeredRectForRect({0, 0, 300, 40}, 4, 19), QRectF(4, 10.5, 296, 19));
    QVECenteredTextField field;
    field.resize(300, 40);
    EXPECT_EQ(field.textInset(), 16);
    EXPECT_EQ(field.themeFont().pointSizeF(), 19);
    EXPECT_EQ(field.backgroundColor(), QVEStyle::entryFieldBackgroundColor());
    EXPECT_FALSE(field.isReadOnly());
    field.setText(QStringLiteral("Quillon Books"));
    field.setTextInset(4);
    EXPECT_EQ(field.textRect(), QRectF(4, 10.5, 296, 19));
    // The caret of the editor stands in the drawn text's rectangle.
    field.setCursorPosition(0);
    test_input::render(field); // lays the editor out
    // The caret's middle should fall at 10.5 + 19 / 2 = 20, and its x at the inset of 4. If the
    // editor used its own margins, the typed text would jump away from the drawn text.
    const QRect caret = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_NEAR(caret.center().y(), 20, 2);
    EXPECT_NEAR(caret.center().x(), 4, 3);

    const QImage img = test_input::render(field);
    EXPECT_LT(img.pixelColor(0, 0).alpha(), 20) << "rounded corners";
    EXPECT_NEAR(img.pixelColor(150, 2).alpha(), QVEStyle::entryFieldBackgroundColor().alpha(), 2);
}

// A page step as large as the range makes the knob about half the bar, and at value 0 it sits near
// the top, so there is free slot below it to sample.
TEST(Scroller, SlotInTheSidePanelColourOrNone) {
    EXPECT_TRUE(QVEScroller::isCompatibleWithOverlayScrollers());
    EXPECT_EQ(QVEScroller::preferredScrollerStyle(), 1);
    QVEScroller bar;
    bar.resize(12, 200);
    bar.setRange(0, 100);
    bar.setPageStep(100);
    const QRect knob = bar.knobRect();
    ASSERT_FALSE(knob.isEmpty());
    // Picks a row 4 beyond the knob, below it if that is still inside the 200-high bar and above
    // it otherwise. Reading the slot under the knob would prove nothing.
    int y = knob.bottom() + 4 < 200 ? knob.bottom() + 4 : knob.top() - 4;
    // QColor equality also compares the colour spec and 16-bit components, so the 8-bit rgba
    // values are compared instead.
    EXPECT_EQ(test_input::render(bar).pixelColor(6, 1).rgba(), QVEStyle::sidePanelColor().rgba());
    bar.setShowsBackground(false);
    const QImage img = test_input::render(bar);
    EXPECT_EQ(img.pixelColor(0, y).alpha(), 0) << "the slot stays transparent";
    EXPECT_GT(img.pixelColor(6, knob.center().y()).alpha(), 0) << "only the knob";
}

} // namespace
