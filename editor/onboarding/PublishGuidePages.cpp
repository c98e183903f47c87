/*
 * Turns a section's name into a list of ready-made panels, one for each page in a built-in table.
 * Each panel holds a numbered picture on the left and a title over body text on the right, placed
 * at fixed positions. The page number is drawn on the picture and also stored as a property of the
 * panel, under the key the tutorial content defines. Panels are made afresh on each call and have
 * no parent, so the caller must take ownership of them.
 */
#include <editor/onboarding/PublishGuidePages.h>
#include <editor/onboarding/QVEPublishTutorialContent.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <map>

namespace publish_guide {

namespace {

// Holds bare pointers, so the texts must outlive the table; string literals do. They are read as
// UTF-8 when the labels are made.
struct Page {
    const char* title;
    const char* body;
};

const std::map<QString, QList<Page>>& pages() {
    // Built on the first call and kept until the program ends, so references into it stay valid.
    // The keys must match the names passed to sectionViews exactly, and the order of a list is the
    // order and numbering of its pages.
    static const std::map<QString, QList<Page>> table{
        {QStringLiteral("QVEPublishTutorialAppleDeveloperAccount"),
         {{"Join the developer program",
           "Publishing an app needs a developer account. Sign up with the account you want the app to be listed "
           "under; an organisation needs its legal name and registration number ready."},
          {"Accept the agreements",
           "Sign in to the developer website and accept the latest program agreements. Until they are accepted, "
           "uploads are refused."}}},
        {QStringLiteral("QVEPublishTutorialXcode"),
         {{"Open the exported project",
           "The export made a folder holding the app project. Open it in the development tools; the story is "
           "already inside."},
          {"Sign the app",
           "Pick your team in the project's signing settings. The bundle identifier is the one you entered when "
           "exporting."},
          {"Check the icons",
           "Your app icons were copied in by the export. Look them over in the asset catalogue before building."}}},
        {QStringLiteral("QVEPublishTutorialDeviceTesting"),
         {{"Connect a device", "Plug in a phone or tablet and trust this computer when the device asks."},
          {"Build and run",
           "Choose the device as the run destination and run the app. Read the whole story through once on the "
           "device: sounds, pages and interactions."}}},
        {QStringLiteral("QVEPublishTutorialiTunesConnect"),
         {{"Create the app record",
           "In the store's developer portal add a new app with the same bundle identifier, a name and a primary "
           "language."},
          {"Describe the story",
           "Write the description and keywords, choose a category and an age rating that fit your story."},
          {"Add screenshots", "Take screenshots of your favourite pages for every device size you support."}}},
        {QStringLiteral("QVEPublishTutorialAppStore"),
         {{"Archive the build", "Archive the app for distribution; the archive appears in the organiser."},
          {"Upload", "Validate the archive, then upload it. After processing, pick the build in the app record."}}},
        {QStringLiteral("QVEPublishTutorialApproval"),
         {{"Submit for review",
           "Submit the app. Reviews usually take a few days; you will be told by mail when it is approved or when "
           "something needs to change."}}},
    };
    return table;
}

// A card with the page's number, in the logo's colours.
class PagePicture : public QWidget {
public:
    PagePicture(int number, QWidget* parent) : QWidget(parent), number_(number) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, width(), height());
        // Takes just the colour stops from the logo; the line they run along is this widget's own
        // diagonal.
        gradient.setStops(QVEStyle::logoGradient().stops());
        QPainterPath card;
        // Drawing in by one point keeps the smoothed edge inside the widget: at 220 × 220 the card
        // is 218 × 218.
        card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 24, 24);
        painter.fillPath(card, gradient);
        QFont font = QVEStyle::titleFont();
        // The digit scales with the card, 110 pixels high at a height of 220. A pixel size
        // replaces the point size the theme font came with.
        font.setPixelSize(height() / 2);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_;
};

QLabel* text(const QString& string, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(string, parent);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    // White is set on this label's own palette, so the text does not follow the window's colour.
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

} // namespace

QList<QWidget*> sectionViews(const QString& nibName) {
    const auto found = pages().find(nibName);
    // An unknown name gives an empty list, not an error.
    if (found == pages().end()) return {};
    QList<QWidget*> views;
    int number = 0;
    for (const Page& page : found->second) {
        // Raised before use, so pages count from 1 and the picture and the property agree.
        ++number;
        auto* panel = new QWidget;
        panel->setProperty(QVEPublishTutorialContent::TagProperty, number);
        // Sixty points of the section's height are left free below the panel.
        panel->setGeometry(0, 0, SectionSize.width(), SectionSize.height() - 60);
        (new PagePicture(number, panel))->setGeometry(20, 40, 220, 220);
        QFont title = QVEStyle::largeBoldFont();
        // Resizes a local copy, leaving the theme's font as it was.
        title.setPointSizeF(20);
        // The text column starts at x = 280, 40 points right of the picture, which ends at 240.
        // The title fills y 40 to 80 and the body 96 to 356; these boxes do not grow, so longer
        // texts need checking against them.
        text(QString::fromUtf8(page.title), title, panel)->setGeometry(280, 40, 460, 40);
        QFont body = QVEStyle::largeFont();
        body.setPointSizeF(14);
        text(QString::fromUtf8(page.body), body, panel)->setGeometry(280, 96, 460, 260);
        // Picture and labels are children of the panel, so deleting the panel frees them too.
        views << panel;
    }
    return views;
}

} // namespace publish_guide
