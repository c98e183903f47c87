/*
 * Tests text from font files up to drawn pixels: fonts are registered and found by name, measured,
 * laid out into lines and drawn into bitmaps that are then searched for ink. The Text fixture
 * registers the bundled folders once in the shared registry, and font() depends on that, as it
 * takes the lookup's result without a check. Many expected values are relations, such as whole
 * multiples of a line height, so they do not hang on exact glyph shapes. The AttributedText test
 * at the end needs no fonts and checks how runs split and join.
 */
#include <platform/graphics/context.h>
#include <platform/graphics/fonts.h>
#include <platform/graphics/sfnt.h>
#include <platform/graphics/textlayout.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>

#include <cmath>

using namespace graphics;

namespace {

const QString kFontsDir = QStringLiteral(QUILLON_SOURCE_DIR "/resources/fonts");
// The editor's own stand-ins.
const QString kEditorFontsDir = QStringLiteral(QUILLON_SOURCE_DIR "/resources/editor/fonts");

class Text : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FontRegistry::shared().registerFontsInFolder(kFontsDir);
        FontRegistry::shared().registerFontsInFolder(kEditorFontsDir);
    }

    static QFont font(double size = 20) { return *FontRegistry::shared().font("RobotoSlab-Light", size); }

    static TextAttributes attributes(double size = 20, Color color = Color::black()) {
        TextAttributes a;
        a.font = font(size);
        a.color = color;
        return a;
    }
};

TEST_F(Text, BundledFontsRegisterAndStandInForTheOriginalNames) {
    const QStringList names = FontRegistry::shared().registeredPostScriptNames();
    for (const auto& [original, substitute] : FontRegistry::substitutes()) {
        SCOPED_TRACE(original.toStdString());
        EXPECT_TRUE(names.contains(substitute));
        // The lookup uses the original name, and the size must come through the substitution
        // unchanged.
        const auto f = FontRegistry::shared().font(original, 17);
        ASSERT_TRUE(f.has_value());
        EXPECT_DOUBLE_EQ(f->pointSizeF(), 17.0);
    }
    const QFont archer = *FontRegistry::shared().font("ArcherPro-Semibold", 12);
    // QFontInfo tells which font was matched, where QFont repeats what was asked for.
    EXPECT_EQ(QFontInfo(archer).family(), "Roboto Slab");
    EXPECT_EQ(QFontInfo(archer).weight(), QFont::Bold);
    const QFont gotham = *FontRegistry::shared().font("Gotham-Light", 12);
    EXPECT_EQ(QFontInfo(gotham).family(), "League Spartan");
    EXPECT_LT(QFontInfo(gotham).weight(), QFont::Normal);
    // Registering the folder again adds nothing.
    EXPECT_EQ(FontRegistry::shared().registerFontsInFolder(kFontsDir), 0);
}

TEST_F(Text, UnknownFontNamesFallBackToTheSystemFont) {
    EXPECT_FALSE(FontRegistry::shared().font("NoSuchFont-Regular", 12).has_value());
    EXPECT_FALSE(FontRegistry::shared().hasFont(""));
    const QFont fallback = FontRegistry::shared().fontOrSystem("NoSuchFont-Regular", 11);
    EXPECT_EQ(fallback.family(), systemFont(11).family());
    EXPECT_DOUBLE_EQ(fallback.pointSizeF(), 11.0);
}

TEST_F(Text, DamagedFontFilesGiveErrors) {
    QTemporaryDir dir;
    QFile bad(dir.filePath("Broken.ttf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    static const char junk[] = "\0\1\0\0\0\xff garbage";
    // The bytes contain zeros, so the length is passed; one less than sizeof leaves out the
    // terminator.
    bad.write(junk, sizeof junk - 1);
    bad.close();
    const foundation::Error error = FontRegistry::shared().registerFontFile(bad.fileName());
    EXPECT_TRUE(error);
    EXPECT_EQ(error.domain(), FontErrorDomain);
    EXPECT_TRUE(FontRegistry::shared().registerFontFile(dir.filePath("missing.otf")));
    QStringList failures;
    EXPECT_EQ(FontRegistry::shared().registerFontsInFolder(dir.path(), &failures), 0);
    EXPECT_EQ(failures.size(), 1);
}

TEST_F(Text, FontNamesAreReadSafelyFromCutOrCorruptFiles) {
    QFile file(kFontsDir + "/RobotoSlab-Light.otf");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const auto faces = sfnt::readFaceNames(data);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].postScriptName, "RobotoSlab-Light");
    EXPECT_EQ(faces[0].family, "Roboto Slab");
    EXPECT_EQ(faces[0].style, "Light");
    // Results are ignored: given the file cut at multiples of 97 bytes, the reader just has to
    // return.
    for (qsizetype n = 0; n < data.size(); n += 97) (void)sfnt::readFaceNames(data.left(n));
    QByteArray scrambled = data;
    // Every seventh byte becomes 0xFF, which spoils the data near the start; the first four bytes
    // stay, so the file still begins like the same kind of font.
    for (qsizetype i = 4; i < 600 && i < scrambled.size(); i += 7) scrambled[i] = char(0xFF);
    (void)sfnt::readFaceNames(scrambled);
    // The length is given because of the zero bytes. The last four claim 4294967295 faces with no
    // data behind them.
    QByteArray collection("ttcf\0\1\0\0\xff\xff\xff\xff", 12); // absurd face count
    EXPECT_TRUE(sfnt::readFaceNames(collection).empty());
}

TEST_F(Text, SizesArePointsOfTheContexts) {
    const FontMetrics m20 = fontMetrics(font(20)), m40 = fontMetrics(font(40));
    // An ascender near 20 shows that points are taken as context units; at 96 dots per inch the
    // font would be 26.7 units tall instead.
    EXPECT_GT(m20.ascender, 15);
    EXPECT_LT(m20.ascender, 25);
    EXPECT_LT(m20.descender, 0);
    EXPECT_NEAR(m40.lineHeight, 2 * m20.lineHeight, 0.5);
}

TEST_F(Text, MeasuredHeightsGrowByWholeLines) {
    ParagraphStyle fixed;
    fixed.minimumLineHeight = fixed.maximumLineHeight = 29;
    TextAttributes withFixed = attributes();
    withFixed.paragraphStyle = fixed;
    const double natural = measureHeight(AttributedText("Once", attributes()), 200);
    ASSERT_GT(natural, 0);

    QString text = "Once";
    double previousFixed = 0;
    int wrapsSeen = 0;
    for (const char* word :
         {"upon", "a", "time", "there", "lived", "a", "small", "brave", "fox", "by", "the", "river", "bank"}) {
        text += QStringLiteral(" ") + word;
        SCOPED_TRACE(text.toStdString());
        // With lines fixed at 29, the height divided by 29 is the line count: two lines give 58.
        const double h = measureHeight(AttributedText(text, withFixed), 200);
        EXPECT_NEAR(std::fmod(h, 29.0), 0.0, 1e-6);
        EXPECT_GE(h, previousFixed);
        // The first pass has no earlier height to compare with, so it does not count as a wrap.
        if (h > previousFixed && previousFixed > 0) ++wrapsSeen;
        previousFixed = h;
        const double n = measureHeight(AttributedText(text, attributes()), 200) / natural;
        EXPECT_NEAR(n, std::round(n), 1e-6);
        // Line height must not affect where lines break, so both styles give the same count.
        EXPECT_EQ(std::round(n), h / 29.0);
    }
    // Makes sure the text did wrap, as the loop would also pass with everything on one line.
    EXPECT_GE(wrapsSeen, 2);
    // Without a width limit everything stays on one line.
    EXPECT_DOUBLE_EQ(measureHeight(AttributedText(text, withFixed), TextLayout::Unlimited), 29.0);
    EXPECT_DOUBLE_EQ(measureHeight(AttributedText(), 200), 0.0);
    // A word longer than the width is broken rather than overflowing.
    const TextLayout longWord(AttributedText("Supercalifragilistic", attributes()), 60);
    EXPECT_GT(longWord.lineCount(), 1);
    EXPECT_LE(longWord.size().width(), 60.5);
}

TEST_F(Text, FixedLineHeightPutsTheTextOnTheLineBottom) {
    ParagraphStyle fixed;
    fixed.minimumLineHeight = fixed.maximumLineHeight = 40;
    TextAttributes a = attributes();
    a.paragraphStyle = fixed;
    const TextLayout layout(AttributedText("One\nTwo", a), 300);
    ASSERT_EQ(layout.lineCount(), 2);
    const TextLine& second = layout.lines()[1];
    EXPECT_DOUBLE_EQ(second.rect.top(), 40);
    // The second line spans 40 to 80 and its baseline lies above 80 by the descent, so spare
    // height goes over the text. Descent is a distance here, unlike the negative descender of
    // FontMetrics.
    EXPECT_NEAR(second.baseline, 80 - second.descent, 1e-6);
    EXPECT_EQ(second.range.location, 4);
    EXPECT_EQ(layout.lineIndexForCharacter(0), 0);
    EXPECT_EQ(layout.lineIndexForCharacter(5), 1);
    // An index past the end gives the last line.
    EXPECT_EQ(layout.lineIndexForCharacter(99), 1);
    // An empty paragraph still takes a line; a final line break adds none.
    EXPECT_EQ(TextLayout(AttributedText("a\n\nb", a), 300).size().height(), 120);
    // A carriage return with its line feed counts as one break.
    EXPECT_EQ(TextLayout(AttributedText("a\r\nb\n", a), 300).lineCount(), 2);
}

TEST_F(Text, AlignmentKerningAndLineLimits) {
    ParagraphStyle centred;
    centred.alignment = TextAlignment::Center;
    TextAttributes a = attributes();
    a.paragraphStyle = centred;
    const TextLayout layout(AttributedText("Hi", a), 300);
    const QRectF r = layout.lines().front().rect;
    EXPECT_NEAR(r.left(), (300 - r.width()) / 2, 1e-6);

    TextAttributes spaced = attributes();
    spaced.kern = 2;
    const double plain = boundingSize(AttributedText("abcd", attributes()), TextLayout::Unlimited).width();
    const double kerned = boundingSize(AttributedText("abcd", spaced), TextLayout::Unlimited).width();
    // Four characters times 2 give 8: the last one gets its kern too, as three gaps would give 6.
    EXPECT_NEAR(kerned - plain, 8, 0.5);

    const QString longText = "one two three four five six seven eight nine ten eleven twelve";
    EXPECT_EQ(TextLayout(AttributedText(longText, attributes()), 120, 2).lineCount(), 2);
    ParagraphStyle tail;
    tail.lineBreakMode = LineBreakMode::TruncateTail;
    TextAttributes t = attributes();
    t.paragraphStyle = tail;
    const TextLayout truncated(AttributedText(longText, t), 120, 1);
    ASSERT_EQ(truncated.lineCount(), 1);
    EXPECT_LE(truncated.size().width(), 120);
    EXPECT_GT(truncated.size().width(), 60);
    // The range still covers the whole string, including the part that truncation hides.
    EXPECT_EQ(truncated.lines().front().range.length, longText.size());
}

// Pixels of a one-line rendering of the text, baseline on the descender line.
QImage render(const AttributedText& text, double scale = 1.0) {
    BitmapContext ctx(QSizeF(320, 30), scale, Origin::BottomLeft);
    // The descender is negative and y runs upwards, so a descender of -5 would put the baseline 5
    // above the bottom edge, with room for a g below it. The text needs a font set on its first
    // character.
    ctx.drawTextLine(text, QPointF(0, -fontMetrics(*text.attributesAt(0).font).descender));
    return ctx.qimage();
}

TEST_F(Text, AHighlightedRangeChangesOnlyTheColourOfItsGlyphs) {
    const QString s = "Hello brave world";
    const AttributedText normal(s, attributes());
    AttributedText highlighted = normal;
    highlighted.setColor({6, 5}, Color{1, 0, 0, 1});
    // The runs cover characters 0 to 5, 6 to 10 (brave) and 11 to 16.
    ASSERT_EQ(highlighted.runs().size(), 3u);

    const QImage a = render(normal), b = render(highlighted);
    // The widths of the first 6 and the first 11 characters give the word's x range, in pixels
    // because the scale is 1.
    const double from = boundingSize(normal.substring({0, 6}), TextLayout::Unlimited).width();
    const double to = boundingSize(normal.substring({0, 11}), TextLayout::Unlimited).width();
    int changed = 0, inked = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* pa = a.constScanLine(y);
        const uchar* pb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            inked += pa[x * 4 + 3] > 0;
            EXPECT_EQ(pa[x * 4 + 3], pb[x * 4 + 3]) << x << "," << y; // same coverage everywhere
            if (std::memcmp(pa + x * 4, pb + x * 4, 4) == 0) continue;
            ++changed;
            EXPECT_GE(x, int(from) - 1);
            EXPECT_LE(x, int(std::ceil(to)) + 1);
            // Black text has red and green both at 0, so red above green proves the new colour.
            EXPECT_GT(pb[x * 4], pb[x * 4 + 1]); // reddish
        }
    }
    // Keeps two blank bitmaps from passing.
    EXPECT_GT(inked, 100);
    EXPECT_GT(changed, 20);
}

// Returns the first row from the top with any alpha above 0, or -1 for a blank image; inkBottom()
// does the same from below. Faint glyph edges count as ink in both.
int inkTop(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.constScanLine(y)[x * 4 + 3] > 0) return y;
    return -1;
}

int inkBottom(const QImage& img) {
    for (int y = img.height() - 1; y >= 0; --y)
        for (int x = 0; x < img.width(); ++x)
            if (img.constScanLine(y)[x * 4 + 3] > 0) return y;
    return -1;
}

TEST_F(Text, LinesDrawUprightAtTheScaleAndBaselineOffsetRaises) {
    const AttributedText text("Hxg", attributes());
    const QImage one = render(text), two = render(text, 2);
    ASSERT_GE(inkTop(one), 0);
    // Descender room at the bottom: the g reaches nearly down to the last row, not over it.
    EXPECT_GE(inkBottom(one), one.height() - 7);
    // Twice the scale gives twice the ink height, with 3 rows allowed for rounding at the edges.
    EXPECT_NEAR(inkBottom(two) - inkTop(two), 2 * (inkBottom(one) - inkTop(one)), 3);

    TextAttributes raised = attributes();
    raised.baselineOffset = 5;
    const QImage up = render(AttributedText("Hxg", raised));
    // Rows count downwards, so raising by 5 at scale 1 makes the top row 5 smaller.
    EXPECT_EQ(inkTop(up), inkTop(one) - 5);

    TextAttributes underlined = attributes();
    underlined.underline = UnderlineSingle;
    const QImage under = render(AttributedText("HHHH", underlined));
    const QImage bare = render(AttributedText("HHHH", attributes()));
    // H has no descender, so ink lower than in the bare rendering is the underline.
    EXPECT_GT(inkBottom(under), inkBottom(bare));

    // In a centred line the underline starts where the glyphs do.
    ParagraphStyle centred;
    centred.alignment = TextAlignment::Center;
    underlined.paragraphStyle = centred;
    BitmapContext ctx(QSizeF(300, 40));
    ctx.drawText(TextLayout(AttributedText("HHHH", underlined), 300), QRectF(0, 0, 300, 40));
    const QImage img = ctx.qimage();
    // Goes column by column through rows y0 to y1, both included, and gives the first x with alpha
    // over 128, or -1. The higher threshold passes over soft edges.
    auto leftmost = [&](int y0, int y1) {
        for (int x = 0; x < img.width(); ++x)
            for (int y = y0; y <= y1; ++y)
                if (img.constScanLine(y)[x * 4 + 3] > 128) return x;
        return -1;
    };
    // The lowest ink belongs to the underline; the scan of the glyphs stops 3 rows higher to leave
    // it out.
    const int bottom = inkBottom(img);
    EXPECT_NEAR(leftmost(bottom, bottom), leftmost(0, bottom - 3), 3);
    EXPECT_GT(leftmost(0, bottom - 3), 100);
}

TEST(AttributedText, RunsSplitMergeAndCutToTheString) {
    TextAttributes base;
    base.kern = 1;
    AttributedText t("abcdef", base);
    // Ranges are location and length: colouring characters 2 and 3 splits abcdef into ab, cd and
    // ef.
    t.setColor({2, 2}, Color::white());
    ASSERT_EQ(t.runs().size(), 3u);
    EXPECT_EQ(t.runs()[1].start, 2);
    EXPECT_EQ(t.runs()[1].attributes.kern, 1.0);
    EXPECT_EQ(t.attributesAt(3).color, Color::white());
    EXPECT_FALSE(t.attributesAt(4).color.has_value());
    t.setColor({2, 2}, Color::black());
    t.setColor({0, 6}, Color::black());
    EXPECT_EQ(t.runs().size(), 1u); // neighbours with equal attributes join
    // Empty attributes also clear the kern, so ef no longer equals abcd and a second run forms.
    t.setAttributes({4, 100}, {});  // cut at the end
    EXPECT_EQ(t.runs().back().start, 4);
    EXPECT_EQ(t.runs().back().length, 2);
    // Start plus length is 2^63, one more than qint64 holds, so the end cannot be found by plain
    // addition.
    t.setColor({qint64(1) << 62, qint64(1) << 62}, Color::white()); // far past the end: nothing
    EXPECT_EQ(t.runs().size(), 2u);
    const AttributedText sub = t.substring({3, 2});
    EXPECT_EQ(sub.string(), "de");
    // The cut spans the border at 4, so d and e keep separate runs.
    EXPECT_EQ(sub.runs().size(), 2u);
    AttributedText joined = sub;
    joined.append(AttributedText("x"));
    EXPECT_EQ(joined.string(), "dex");
    EXPECT_EQ(AttributedText("same", base), AttributedText("same", base));
    EXPECT_NE(AttributedText("same", base), AttributedText("same"));
}

} // namespace
