// Subtitle lines and the reading text: attributes from the theme, line breaking with
// ranges, focus, fades and moves on the stepped clock, and the drawn highlight.

#include <platform/foundation/clock.h>
#include <platform/foundation/mainqueue.h>
#include <platform/graphics/fonts.h>
#include <platform/graphics/textlayout.h>
#include <library/runtime/QFNLabelNode.h>
#include <library/runtime/QFNReadingUIText.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

#include "../../platform/scene/scenetest.h"

namespace {

// The source folder comes from the build as a string literal, which is joined to the path by the
// preprocessor's adjacent literals.
const QString kFontsDir = QStringLiteral(QUILLON_SOURCE_DIR "/resources/fonts");
const graphics::Color kInk = graphics::Color::fromRGB255(0, 0, 255);
const graphics::Color kHighlight = graphics::Color::fromRGB255(255, 0, 0);

// A theme whose values a test can set or take away one by one. An empty optional stands for a
// value the theme does not provide, and the duration starts at 0.
struct TestTheme : QFNSubtitleTheme {
    std::optional<QFont> font;
    std::optional<graphics::Color> normal, highlight;
    double duration = 0;
    std::optional<QFont> subtitleFont() const override { return font; }
    std::optional<graphics::Color> subtitleNormalColor() const override { return normal; }
    std::optional<graphics::Color> subtitleHighlightColor() const override { return highlight; }
    double subtitleUpdateAnimationDuration() const override { return duration; }
};

class TextSprites : public ::testing::Test {
protected:
    // Registering the fonts once for the suite is enough, as the registry is shared by all its
    // tests.
    static void SetUpTestSuite() { graphics::FontRegistry::shared().registerFontsInFolder(kFontsDir); }
    void SetUp() override {
        // Time stands at 100 until a test moves it, so fades and moves can be checked at exact
        // moments.
        clock = foundation::useManualClock(100);
        foundation::MainQueue::main().cancelAll();
        theme = std::make_shared<TestTheme>();
        theme->font = graphics::FontRegistry::shared().font("RobotoSlab-Light", 20);
        // The tests depend on this font's measures, so a font that was not found stops the test
        // here instead of giving wrong line breaks later.
        ASSERT_TRUE(theme->font);
        theme->normal = kInk;
        theme->highlight = kHighlight;
        QFNSubtitleTheme::setCurrent(theme);
        // The index of the last spoken word is static and outlives the text it belongs to. It is
        // set to a value no word here starts at, so the first word of a test counts as new
        // whatever ran before.
        QFNReadingUIText::setPreviousGlyphIndex(std::numeric_limits<quint64>::max());
    }
    void TearDown() override {
        // The current theme is static as well, so it is taken away before the next test sets its
        // own.
        QFNSubtitleTheme::setCurrent(nullptr);
        foundation::MainQueue::main().cancelAll();
    }
    // A reading text 300 points wide and three lines high.
    QFNReadingUITextRef reading(double width = 300, double height = 96) {
        auto text = QFNReadingUIText::readingText(QSizeF(width, height), graphics::Image());
        // Part of setting up a text is queued for the next turn of the main queue. Running it here
        // keeps it from falling into the middle of a test.
        foundation::MainQueue::main().drain();
        return text;
    }
    // The clock is moved first and the text then told the new time. updateActions takes the
    // clock's absolute time, not the step.
    void step(const QFNReadingUITextRef& text, double seconds) {
        clock->advance(seconds);
        text->updateActions(clock->now());
    }
    static QStringList lineStrings(const QFNReadingUIText& text) {
        QStringList lines;
        for (const auto& line : text.lineArray()) lines.append(line->attributedText()->string());
        return lines;
    }
    // Pixels of a colour class in an image: mostly red, mostly blue.
    static int count(const QImage& image, bool red, QRect area = {}) {
        // A null area means the whole image. Otherwise the area is cut to the image, so pixelColor
        // is never asked outside it; an area that misses the image leaves the loops with nothing
        // to do.
        area = area.isNull() ? image.rect() : area.intersected(image.rect());
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Faint pixels at the edges of glyphs are left out. With the strict limits below,
                // a blend of two colours counts for neither, so a count of 0 can be asked for.
                if (c.alpha() < 128) continue;
                if (red ? (c.red() > 200 && c.blue() < 60) : (c.blue() > 200 && c.red() < 60)) ++n;
            }
        return n;
    }
    // A line without a texture gives a null image, which counts as zero pixels.
    static QImage texture(const QFNLabelNode& line) { return line.texture() ? line.texture()->image() : QImage(); }

    std::shared_ptr<foundation::ManualClock> clock;
    std::shared_ptr<TestTheme> theme;
};

TEST_F(TextSprites, AttributesFollowTheThemeAndStopAtTheFirstMissingValue) {
    graphics::TextAttributes attributes = QFNLabelNode::textAttributesNormal();
    // 2 * round(20 * golden ratio / 2) and floor((32 - 20) / 4).
    EXPECT_EQ(QFNLabelNode::lineHeight(), 32);
    ASSERT_TRUE(attributes.paragraphStyle);
    // Minimum and maximum are the same, which fixes the line height whatever glyphs a line holds.
    EXPECT_EQ(attributes.paragraphStyle->minimumLineHeight, 32);
    EXPECT_EQ(attributes.paragraphStyle->maximumLineHeight, 32);
    EXPECT_EQ(attributes.paragraphStyle->lineBreakMode, graphics::LineBreakMode::WordWrap);
    EXPECT_EQ(attributes.color, kInk);
    EXPECT_EQ(attributes.baselineOffset, 3);

    // The values are filled in the order font, paragraph style, colour, baseline offset. Without
    // the colour the first two are still there, and the offset is missing although the font alone
    // would be enough to work it out.
    theme->normal.reset();
    attributes = QFNLabelNode::textAttributesNormal();
    EXPECT_TRUE(attributes.font && attributes.paragraphStyle);
    EXPECT_FALSE(attributes.color || attributes.baselineOffset);

    theme->font = graphics::FontRegistry::shared().font("RobotoSlab-Light", 25);
    // The attributes are asked for again before the height is read, so the new font has been taken
    // in by then.
    QFNLabelNode::textAttributesNormal();
    EXPECT_EQ(QFNLabelNode::lineHeight(), 40); // 20.2 rounds to 20

    theme->font.reset();
    // The font is the first value, so without it nothing is filled in and the line height is 0.
    EXPECT_TRUE(QFNLabelNode::textAttributesNormal().isEmpty());
    EXPECT_EQ(QFNLabelNode::lineHeight(), 0);
}

TEST_F(TextSprites, ALabelDrawsOnlyForANewTextAndNotForAnEmptyOne) {
    const graphics::AttributedText hello("Hello", QFNLabelNode::textAttributesNormal());
    // The label is given the size its text measures, so the drawing has no spare room around it.
    QFNLabelNode label(graphics::boundingSize(hello, 300), hello);
    ASSERT_TRUE(label.texture());
    EXPECT_FALSE(label.isUserInteractionEnabled());
    const scene::TextureRef first = label.texture();
    // The text is drawn in the blue ink, so this shows that glyphs were drawn and not just an
    // empty texture.
    EXPECT_GT(count(first->image(), false), 20);

    label.setAttributedText(hello);
    EXPECT_EQ(label.texture(), first) << "the same text was drawn again";

    label.setAttributedText(graphics::AttributedText("", QFNLabelNode::textAttributesNormal()));
    EXPECT_FALSE(label.texture());
    // The size set at creation is kept even when there is nothing left to draw.
    EXPECT_EQ(label.size(), graphics::boundingSize(hello, 300)) << "drawing keeps the size";
}

TEST_F(TextSprites, AHighlightColoursItsRangeAndARangePastTheEndColoursNothing) {
    const graphics::AttributedText words("one two", QFNLabelNode::textAttributesNormal());
    QFNLabelNode label(graphics::boundingSize(words, 300), words);
    // The words before the highlight are measured with their trailing space and the same
    // attributes, which gives the column where "two" begins.
    const double split = graphics::boundingSize(graphics::AttributedText("one ", words.attributesAt(0)), 300).width();
    const int splitPixel = int(std::floor(split));

    // Location 4 and length 3 cover "two", the last three of the seven characters.
    label.highlightForRange({4, 3});
    QImage image = texture(label);
    const QRect left(0, 0, splitPixel, image.height()),
        right(splitPixel, 0, image.width() - splitPixel, image.height());
    // Each side is counted for both colours: the wrong colour must be missing altogether, and the
    // right one must be there in more than a few pixels.
    EXPECT_EQ(count(image, true, left), 0);
    EXPECT_GT(count(image, false, left), 20);
    EXPECT_GT(count(image, true, right), 20);
    EXPECT_EQ(count(image, false, right), 0);

    // Ending one past the line: nothing coloured, and the earlier highlight is gone.
    label.highlightForRange({4, 4});
    // The range {4, 4} ends at 8 while the text has 7 characters. It is not cut to fit but ignored
    // as a whole.
    image = texture(label);
    EXPECT_EQ(count(image, true), 0);
    // The limit is twice that of a single side, as both words are in ink again.
    EXPECT_GT(count(image, false), 40);
}

TEST_F(TextSprites, AnEmptyTextIsOneEmptyLineWithoutTexture) {
    auto text = reading();
    text->setAttributedText(graphics::AttributedText("", QFNLabelNode::textAttributesNormal()));
    ASSERT_EQ(text->lineArray().size(), 1);
    EXPECT_EQ(lineStrings(*text), QStringList{""});
    EXPECT_FALSE(text->lineArray().front()->texture());
    // The length is 1 for no characters, because each range counts one place more than its line's
    // text.
    EXPECT_EQ(text->lineFragmentGlyphRanges(), (QList<foundation::Range>{{0, 1}}));
    EXPECT_EQ(text->arrayIndexForGlyphAtIndex(0), 0u);
    // An index past the end gives the last line, here the only one.
    EXPECT_EQ(text->arrayIndexForGlyphAtIndex(7), 0u);
}

TEST_F(TextSprites, LinesBreakByHeightAndTheirRangesCoverTheTextCharacterForCharacter) {
    struct Case {
        const char* what;
        QString text;
    };
    // Each case strains the mapping between text and lines in its own way: single words,
    // separators in a row or of different kinds, a word that has to wrap, and characters made of
    // several UTF-16 units or drawn from right to left.
    const Case cases[] = {
        {"plain words", "The little fox ran over the hill and under the old bridge to find her friends"},
        {"runs of separators", "Two  spaces,\ta tab and\na newline  here   and there in a longer text"},
        {"a first word wider than the width", "Supercalifragilisticexpialidociously long start"},
        {"combining marks and non-Latin words",
         QString::fromUtf8("Cafe\u0301 cre\u0300me \u0645\u0631\u062D\u0628\u0627 "
                           "\u043F\u0440\u0438\u0432\u0435\u0442 "
                           "\u4F60\u597D\u4E16\u754C \U0001F98A fox")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // At 200 points each of these texts needs more than one line, which is asserted at the end
        // of the loop.
        auto text = reading(200);
        text->setAttributedText(graphics::AttributedText(c.text, QFNLabelNode::textAttributesNormal()));
        const auto& lines = text->lineArray();
        const auto& ranges = text->lineFragmentGlyphRanges();
        ASSERT_EQ(ranges.size(), lines.size());
        // Where the next line should start. It is counted up from the lines' own texts, so a gap
        // or overlap in the ranges shows at the first line it touches.
        qint64 location = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = lines.at(i)->attributedText()->string();
            EXPECT_EQ(ranges.at(i).location, location);
            // The extra place is the separator at which the line was broken. The last line has
            // none and still counts it, so its range ends one past the text.
            EXPECT_EQ(ranges.at(i).length, line.size() + 1);
            // The line is the text's characters there, each separator as one space.
            QString original = c.text.mid(location, line.size());
            for (QChar& ch : original)
                if (ch.isSpace()) ch = u' ';
            EXPECT_EQ(line, original);
            // Except after the last line, the character just behind a line must be a separator, so
            // lines are broken only between words.
            if (location + line.size() < c.text.size()) {
                EXPECT_TRUE(c.text.at(location + line.size()).isSpace());
            }
            // Every line after the first would have fitted no word more.
            EXPECT_EQ(lines.at(i)->position(), QPointF(0, -32.0 * double(i)));
            // Lines start out invisible; setting the text alone fades nothing in.
            EXPECT_EQ(lines.at(i)->alpha(), 0);
            EXPECT_EQ(lines.at(i)->parent(), text.get());
            location += line.size() + 1;
        }
        // The ranges add up to one more than the text, because of the extra place in the last
        // line.
        EXPECT_EQ(location, c.text.size() + 1);
        EXPECT_GT(lines.size(), 1);
        // The index just behind the text falls into that extra place, and any larger one is held
        // to the last line.
        EXPECT_EQ(text->arrayIndexForGlyphAtIndex(quint64(c.text.size())), quint64(lines.size() - 1));
        EXPECT_EQ(text->arrayIndexForGlyphAtIndex(std::numeric_limits<quint64>::max()), quint64(lines.size() - 1));
        // Each character maps to the line whose range holds it.
        for (qsizetype i = 0; i < c.text.size(); ++i) {
            const auto line = text->arrayIndexForGlyphAtIndex(quint64(i));
            // A separator belongs to the line it ends, so the index of the space at a break gives
            // the line before it.
            const auto r = ranges.at(qsizetype(line));
            EXPECT_TRUE(r.location <= i && i < r.location + r.length) << i;
        }
    }
    // A first word wider than the line still opens the first line (wrapped inside it,
    // so the next word fits its height).
    auto text = reading(200);
    text->setAttributedText(graphics::AttributedText(cases[2].text, QFNLabelNode::textAttributesNormal()));
    // The space at the end of the prefix shows that a second word follows on the same line.
    EXPECT_TRUE(lineStrings(*text).front().startsWith("Supercalifragilisticexpialidociously "));
}

// Word by word, a word joins the line unless the joined line measures higher. A line is
// measured as it sits in the text: followed by its separator, unless it ends the text
// (a trailing space lets the last glyph's overhang reach past the edge, as in any line).
QStringList measuredLines(const QString& text, double width) {
    // Works out the expected lines the slow way, measuring the whole line again for every word
    // added, as a reference for the text's own line breaking.
    auto measure = [&](const QString& s, bool endsText) {
        return graphics::measureHeight(
            graphics::AttributedText(endsText ? s : s + ' ', QFNLabelNode::textAttributesNormal()), width);
    };
    QStringList words, lines;
    qsizetype start = 0;
    // The loop goes one past the end so that the last word is taken too. Two separators in a row
    // give an empty word between them, and joining the words with one space each brings the run
    // back at its full length.
    for (qsizetype i = 0; i <= text.size(); ++i)
        if (i == text.size() || text.at(i).isSpace()) {
            words.append(text.mid(start, i - start));
            start = i + 1;
        }
    // The loop above adds at least one word, even for an empty text, so there is always a first
    // one to take.
    QString current = words.takeFirst();
    double height = measure(current, words.isEmpty());
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString& word = words.at(w);
        const bool last = w + 1 == words.size();
        const QString candidate = current + ' ' + word;
        // The joined line is compared with the height of the line so far, not with a single line
        // height. A word too wide for the line already measures two rows, so the next word may
        // join it as long as the height stays at two.
        if (measure(candidate, last) > height) {
            lines.append(current);
            current = word;
            // The new line sets its own limit, which may be higher again when its first word is a
            // wide one.
            height = measure(word, last);
        } else {
            current = candidate;
        }
    }
    lines.append(current);
    return lines;
}

TEST_F(TextSprites, LinesAreThoseOfMeasuringEveryCandidateAtAnyWidth) {
    const QString text = QString::fromUtf8("The quick brown fox jumps over the lazy dog while Wolfgang's "
                                           "WAVY tapestry flutters: Avoid AV, To, Ty, and مرحبا "
                                           "Hypercalifragilistic words spill past narrow edges");
    // From 60 to 420 in steps of 3 makes 121 widths, so breaks that depend on a point or two of
    // overhang or kerning are likely to be met.
    for (double width = 60; width <= 420; width += 3) {
        // This variable hides the fixture's reading() helper, whose queue turn is not needed to
        // compare lines.
        auto reading = QFNReadingUIText::readingText(QSizeF(width, 96), graphics::Image());
        reading->setAttributedText(graphics::AttributedText(text, QFNLabelNode::textAttributesNormal()));
        EXPECT_EQ(lineStrings(*reading), measuredLines(text, width)) << "width " << width;
    }
}

TEST_F(TextSprites, LinesDrawnFromTheTextsLayoutLookAsEachLineDrawnAlone) {
    const QString text = QString::fromUtf8("The quick brown fox jumps over the lazy dog while Wolfgang's "
                                           "WAVY tapestry flutters: Avoid AV, To, Ty, and مرحبا");
    // The widths give short, middling and long lines; the assertion below makes sure that even the
    // widest one still breaks the text.
    for (double width : {120.0, 260.0, 700.0}) {
        auto reading = QFNReadingUIText::readingText(QSizeF(width, 96), graphics::Image());
        reading->setAttributedText(graphics::AttributedText(text, QFNLabelNode::textAttributesNormal()));
        ASSERT_GT(reading->lineArray().size(), 1);
        for (const QFNLabelNodeRef& line : reading->lineArray()) {
            // A label with the same size and text, but drawn without the surrounding layout.
            const QFNLabelNode alone(line->size(), *line->attributedText());
            const QImage drawn = texture(*line);
            // Two null images would compare equal, so the line must really have been drawn.
            ASSERT_FALSE(drawn.isNull());
            // Images compare pixel by pixel, so even a small change in the placing of a glyph
            // fails the test.
            EXPECT_EQ(drawn, texture(alone)) << line->attributedText()->string().toStdString() << " at " << width;
        }
    }
}

TEST_F(TextSprites, DoubleSpacesStayInTheLineAndKeepRangesAligned) {
    auto text = reading();
    text->setAttributedText(graphics::AttributedText("one  two", QFNLabelNode::textAttributesNormal()));
    // The second space stays as a character of the line: 3 + 2 + 3 = 8 characters, and the range's
    // extra place makes 9.
    EXPECT_EQ(lineStrings(*text), QStringList{"one  two"});
    EXPECT_EQ(text->lineFragmentGlyphRanges(), (QList<foundation::Range>{{0, 9}}));
}

TEST_F(TextSprites, FocusFadesInTheLinesThatFitAndMovesAllLinesOnTheClock) {
    theme->duration = 0.2;
    auto text = reading(200, 70); // room for two lines of 32
    const QString story = "The little fox ran over the hill and under the old bridge to find her friends";
    // The range is that of the spoken word, here "The". It sets the highlight and picks the line
    // to focus.
    text->setText(story, {0, 3});
    const auto& lines = text->lineArray();
    // Four lines are needed: two that fit, the one that fades in next, and one that must stay
    // hidden.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(QFNReadingUIText::previousGlyphIndex(), 0u);
    step(text, 0.1);
    // Half of the 0.2 s fade has passed.
    EXPECT_NEAR(lines.at(0)->alpha(), 0.5, 1e-9);
    // Half a second in all, which is past both the fade of 0.2 s and the move of 0.4 s.
    step(text, 0.4);
    // The first two lines fit, the others fade out (from 0, so they stay at 0).
    EXPECT_EQ(lines.at(0)->alpha(), 1);
    EXPECT_EQ(lines.at(1)->alpha(), 1);
    EXPECT_EQ(lines.at(2)->alpha(), 0);
    // Focus: sum of the fitting heights (64) less the line's (32), halved.
    const QPointF focus = text->focusedLinePositionForIndex(0);
    // (64 - 32) / 2 = 16. The other lines keep their distance of 32 from this one, so the second
    // is at -16 and the third at -48.
    EXPECT_EQ(focus, QPointF(0, 16));
    for (qsizetype i = 0; i < lines.size(); ++i) EXPECT_EQ(lines.at(i)->position(), QPointF(0, 16 - 32.0 * double(i)));
    for (const auto& line : lines) EXPECT_FALSE(line->hasActions());

    // Another word on the same line: only the highlight moves.
    const scene::TextureRef before = lines.at(0)->texture();
    // The range {4, 6} is "little", which is on the first line as well, so no line has to fade or
    // move.
    text->setText(story, {4, 6});
    for (const auto& line : lines) EXPECT_FALSE(line->hasActions());
    // The highlight is part of the drawn picture, so a new range means a new texture.
    EXPECT_NE(lines.at(0)->texture(), before);

    // The next line: the first keeps its alpha and colours, the third fades in.
    const QString secondLine = lines.at(1)->attributedText()->string();
    // The start is read from the ranges and not written as a number, so the test does not depend
    // on where the font breaks the line.
    const qint64 secondStart = text->lineFragmentGlyphRanges().at(1).location;
    const scene::TextureRef firstLineDrawn = lines.at(0)->texture();
    text->setText(story, {secondStart, 3});
    // The fade is over after 0.2 s, but the move is only half done, which is checked by hasActions
    // below.
    step(text, 0.2);
    EXPECT_EQ(lines.at(0)->alpha(), 1);
    EXPECT_EQ(lines.at(1)->alpha(), 1);
    // With the second line in focus the third has come into view, while the first stays visible
    // and the fourth stays hidden.
    EXPECT_EQ(lines.at(2)->alpha(), 1);
    EXPECT_EQ(lines.at(3)->alpha(), 0);
    // A line that loses the focus is not drawn again, so it keeps the same texture with its last
    // highlight.
    EXPECT_EQ(lines.at(0)->texture(), firstLineDrawn);
    EXPECT_TRUE(lines.at(1)->hasActions()) << "the move takes 0.4 s";
    step(text, 0.2);
    // Everything has moved up by one line height: the second line from -16 to 16 and the first
    // from 16 to 48.
    EXPECT_EQ(lines.at(1)->position(), QPointF(0, 16));
    EXPECT_EQ(lines.at(0)->position(), QPointF(0, 48));
}

TEST_F(TextSprites, WithoutADurationFadesEndAtOnceWhileMovesTakeTheirTime) {
    theme->duration = 0;
    auto text = reading(200, 70);
    text->setText("alpha beta gamma delta epsilon zeta eta theta iota kappa", {0, 5});
    // The clock does not move at all here; a single update at the same time is enough to finish a
    // fade of no length.
    step(text, 0);
    EXPECT_EQ(text->lineArray().at(0)->alpha(), 1);
    // Only the move can still be running, as its 0.4 s do not depend on the theme's duration.
    EXPECT_TRUE(text->lineArray().at(0)->hasActions());
    step(text, 0.4);
    EXPECT_FALSE(text->lineArray().at(0)->hasActions());
}

TEST_F(TextSprites, WithoutAHighlightColourNothingIsColoured) {
    theme->highlight.reset();
    auto text = reading();
    // The range is a valid one, "two", so the missing colour is the only reason for nothing to be
    // red.
    text->setText("one two", {4, 3});
    EXPECT_EQ(count(texture(*text->lineArray().front()), true), 0);
}

TEST_F(TextSprites, TheBackgroundComesOnTheNextTurnAndAChangeResizesTheText) {
    QImage picture(40, 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::green);
    auto text = QFNReadingUIText::readingText(QSizeF(300, 96), graphics::Image(picture));
    // The background is made in a block on the main queue, so it is not there yet when the text is
    // returned.
    EXPECT_FALSE(text->textBackground());
    foundation::MainQueue::main().drain();
    ASSERT_TRUE(text->textBackground());
    EXPECT_EQ(text->textBackground()->name(), "Text Background");
    EXPECT_EQ(text->childNodeWithName("Text Background"), text->textBackground());
    EXPECT_EQ(text->textBackground()->size(), QSizeF(40, 20));

    QImage larger(80, 30, QImage::Format_ARGB32_Premultiplied);
    larger.fill(Qt::red);
    // At scale 2 the picture of 80 x 30 pixels measures 40 x 15 points.
    text->setBackgroundImage(graphics::Image(larger, 2));
    // The change waits for the queue as well, so until the next turn the old size holds.
    EXPECT_EQ(text->size(), QSizeF(300, 96));
    foundation::MainQueue::main().drain();
    EXPECT_EQ(text->size(), QSizeF(40, 15));
    EXPECT_EQ(text->textBackground()->size(), QSizeF(40, 20)) << "the background keeps its size";
    // The width for breaking lines follows the new size, so text set from now on breaks at 40.
    EXPECT_EQ(text->paragraphWidth(), 40);

    // A text made before the story's picture was known gets the picture's size with it.
    auto bare = QFNReadingUIText::readingText(QSizeF(0, 0), graphics::Image());
    // Lets the creation turn pass without a picture first, so that the background can only come
    // from the call below.
    foundation::MainQueue::main().drain();
    bare->setBackgroundImage(graphics::Image(larger, 2));
    foundation::MainQueue::main().drain();
    ASSERT_TRUE(bare->textBackground());
    EXPECT_EQ(bare->textBackground()->size(), QSizeF(40, 15));
}

TEST_F(TextSprites, WithoutItsPanelPictureTheTextKeepsRoomForLinesOfWords) {
    auto text = QFNReadingUIText::readingText(QSizeF(0, 0), graphics::Image());
    foundation::MainQueue::main().drain();
    // A size of zero would leave no width to break lines in, so the default size takes its place.
    EXPECT_EQ(text->size(), QFNReadingUIText::defaultSize());
    text->setBackgroundImage(graphics::Image());
    foundation::MainQueue::main().drain();
    EXPECT_EQ(text->size(), QFNReadingUIText::defaultSize()) << "a missing picture keeps the size";
    text->setText("one two three four five six", {0, 3});
    ASSERT_FALSE(text->lineArray().isEmpty());
    // All six words on one line show that the default width is of real use and not just above
    // zero.
    EXPECT_EQ(lineStrings(*text).front(), "one two three four five six");
}

// The two lines of a highlighted text, drawn where they are placed, as one picture.
TEST_F(TextSprites, AHighlightedTwoLineTextShowsTheSpokenWordInTheHighlightColour) {
    auto text = reading(150, 70);
    const QString words = "Once upon a time a fox";
    // An empty range first: it lays the lines out, and the place of the last word can then be read
    // from them.
    text->setText(words, {0, 0});
    ASSERT_EQ(text->lineArray().size(), 2) << lineStrings(*text).join('|').toStdString();
    const qint64 second = text->lineFragmentGlyphRanges().at(1).location;
    const QString secondLine = text->lineArray().at(1)->attributedText()->string();
    // Without a space lastIndexOf gives -1 and the sum is 0, so the whole line would count as the
    // word.
    const qsizetype wordInLine = secondLine.lastIndexOf(' ') + 1; // the last word
    // The range counts from the start of the whole text, so the line's start is added to the
    // word's place in the line.
    text->setText(words, {second + wordInLine, secondLine.size() - wordInLine});
    // One second is longer than the move, so the lines are drawn at their final places.
    step(text, 1);

    // The text's space (y up, origin at its centre) to a 150 x 140 picture.
    QImage picture(150, 140, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    std::vector<QRect> placed;
    for (const auto& line : text->lineArray()) {
        const QRectF frame = line->frame();
        // The picture's centre is (75, 70). In a space with y up, bottom(), the larger y, is the
        // upper edge on screen, so it becomes the top of the target rectangle.
        const QRect target(int(std::round(frame.left() + 75)), int(std::round(70 - frame.bottom())),
                           int(std::round(frame.width())), int(std::round(frame.height())));
        // The picture is painted by hand, so a line's alpha has to be applied here; a line not
        // faded in would stay invisible and fail the counts.
        painter.setOpacity(line->alpha());
        painter.drawImage(target, line->texture()->image());
        placed.push_back(target);
    }
    // Painting is ended before the picture is saved and its pixels are read.
    painter.end();
    // Kept in the temporary folder for looking at; no check depends on it being written.
    picture.save(QDir::temp().filePath("reading-text-highlight.png"));

    // The first line is all ink; in the second only the last word is highlighted.
    EXPECT_GT(count(picture, false, placed[0]), 100);
    EXPECT_EQ(count(picture, true, placed[0]), 0);
    const graphics::TextAttributes attributes = QFNLabelNode::textAttributesNormal();
    // The words before the last one are measured with their trailing space, at a width of 1000 so
    // that they cannot wrap.
    const int split =
        placed[1].left() +
        int(std::floor(
            graphics::boundingSize(graphics::AttributedText(secondLine.left(wordInLine), attributes), 1000).width()));
    const QRect before(placed[1].left(), placed[1].top(), split - placed[1].left(), placed[1].height());
    // QRect's right() is the last column inside the rectangle, hence the 1 added to get the width.
    const QRect after(split, placed[1].top(), placed[1].right() - split + 1, placed[1].height());
    EXPECT_GT(count(picture, false, before), 50);
    EXPECT_EQ(count(picture, true, before), 0);
    EXPECT_GT(count(picture, true, after), 30);
    EXPECT_EQ(count(picture, false, after), 0);
    // Lines sit one line height apart, the focused second line centred in the box.
    EXPECT_EQ(placed[1].top() - placed[0].top(), 32);
}

// The same through the renderer: the overlay draws the line textures over the scene.
class RenderedReadingText : public scenetest::GLTest {};

TEST_F(RenderedReadingText, TheSpokenWordShowsInTheHighlightColourOnScreen) {
    // This fixture comes from the renderer's test class, so clock, fonts, theme and glyph index
    // are set here in the test.
    auto clock = foundation::useManualClock(100);
    graphics::FontRegistry::shared().registerFontsInFolder(kFontsDir);
    auto theme = std::make_shared<TestTheme>();
    theme->font = graphics::FontRegistry::shared().font("RobotoSlab-Light", 20);
    theme->normal = kInk;
    theme->highlight = kHighlight;
    QFNSubtitleTheme::setCurrent(theme);
    QFNReadingUIText::setPreviousGlyphIndex(std::numeric_limits<quint64>::max());

    // A white plane behind the text makes the background neither red nor blue, so the counts see
    // only the glyphs.
    scenetest::addPlane(world, 1024, 768, scenetest::colorMaterial(Qt::white));
    auto overlay = scene::OverlayScene::scene(QSizeF(1024, 768));
    auto text = QFNReadingUIText::readingText(QSizeF(150, 70), graphics::Image());
    // The text's origin is put at the middle of the overlay, which is the same size as the view.
    text->setPosition(QPointF(512, 384));
    overlay->addChild(text);
    const QString words = "Once upon a time a fox";
    text->setText(words, {0, 0});
    ASSERT_EQ(text->lineArray().size(), 2);
    const qint64 second = text->lineFragmentGlyphRanges().at(1).location;
    const QString secondLine = text->lineArray().at(1)->attributedText()->string();
    const qsizetype word = secondLine.lastIndexOf(' ') + 1;
    text->setText(words, {second + word, secondLine.size() - word});
    clock->advance(1);
    offscreen->renderer().setOverlayScene(overlay);
    // The text is not updated by hand after the clock moved; drawing the overlay has to run its
    // fades and moves. The lines' frames are therefore read only after this call.
    const QImage image = render();
    image.save(QDir::temp().filePath("reading-text-rendered.png"));

    // Scene (x, y) is view pixel (x, 768 - y); each line's frame is in the text's space.
    auto onScreen = [](const QRectF& frame) {
        // The text is at y = 384 in a space with y up, so its upper edge at bottom() is row 768 -
        // (384 + bottom()). Origins are rounded down and sizes up, so no column or row of a line
        // is lost.
        return QRect(int(std::floor(512 + frame.left())), int(std::floor(768 - (384 + frame.bottom()))),
                     int(std::ceil(frame.width())), int(std::ceil(frame.height())));
    };
    auto count = [&](QRect area, bool red) {
        int n = 0;
        area = area.intersected(image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The green limit keeps out the white of the plane, and alpha is not looked at
                // because the plane fills the view.
                n += red ? (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                         : (c.blue() > 200 && c.red() < 80 && c.green() < 80);
            }
        return n;
    };
    const QRect first = onScreen(text->lineArray().at(0)->frame());
    const QRect last = onScreen(text->lineArray().at(1)->frame());
    EXPECT_EQ(last.top() - first.top(), 32);
    EXPECT_GT(count(first, false), 100);
    EXPECT_EQ(count(first, true), 0);
    // The column where the last word begins, measured as the width of the words before it; the
    // counts below are taken on both sides of it.
    const int split =
        last.left() +
        int(std::floor(graphics::boundingSize(
                           graphics::AttributedText(secondLine.left(word), QFNLabelNode::textAttributesNormal()), 1000)
                           .width()));
    EXPECT_GT(count(QRect(last.left(), last.top(), split - last.left(), last.height()), false), 50);
    EXPECT_EQ(count(QRect(last.left(), last.top(), split - last.left(), last.height()), true), 0);
    EXPECT_GT(count(QRect(split, last.top(), last.right() - split + 1, last.height()), true), 30);
    EXPECT_EQ(count(QRect(split, last.top(), last.right() - split + 1, last.height()), false), 0);
    // Nothing of the text outside its lines.
    EXPECT_EQ(count(QRect(0, 0, 1024, first.top() - 1), false) + count(QRect(0, last.bottom() + 2, 1024, 300), false),
              0);
    // The theme is shared by the whole process, so it is taken away again, along with blocks still
    // in the queue.
    QFNSubtitleTheme::setCurrent(nullptr);
    foundation::MainQueue::main().cancelAll();
}

} // namespace
