// Headers, dividers and progress on a 600 x 280 page, in the page's own coordinates:
//   detail header (20, 20, 260, 20) titled "Animations": top row the emboss highlight,
//   the rest the side-panel colour;
//   tool header (300, 20, 200, 20) "TOOLS" white on black;
//   double-click label (300, 50, 200, 20) "Scene 1";
//   section header (20, 60, 200, 24) "VISUAL", its tab's top corners rounded;
//   split view (20, 100, 260, 160), pane-splitter style, three panes 40 / 50 / rest,
//   dividers 25 high at y 140 and 215 in the side-panel colour titled "AUDIO SETTINGS",
//   panes on #1E1F24;
//   separator (300, 90, 200, 1) in #393A40; coloured view (300, 100, 60, 40) in #3B409D;
//   app-icon separator (370, 100, 200, 20): its line on row 109;
//   progress indicator (300, 150, 200, 8) at 0.6, fully rounded;
//   progress slider (300, 170, 200, 20) at 30 of 100.

#include "gallery.h"

#include <platform/appkit/geometry.h>
#include <editor/widgets/chrome/QVEAssetManagerAppIconSeperatorView.h>
#include <editor/widgets/chrome/QVEColoredView.h>
#include <editor/widgets/chrome/QVEDetailHeaderView.h>
#include <editor/widgets/chrome/QVEDoubleClickEditTextField.h>
#include <editor/widgets/chrome/QVEProgressIndicator.h>
#include <editor/widgets/chrome/QVEProgressSliderCell.h>
#include <editor/widgets/chrome/QVESectionHeader.h>
#include <editor/widgets/chrome/QVESeparator.h>
#include <editor/widgets/chrome/QVESplitView.h>
#include <editor/widgets/chrome/QVEToolHeader.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <library/desktop/QFNColorExtensions.h>

namespace {

QWidget* makePage() {
    QWidget* page = gallery::makeBackdrop(QSize(600, 280));

    auto* header = new QVEDetailHeaderView(page);
    appkit::setFrame(header, {20, 20, 260, 20});
    header->setTitle(QStringLiteral("Animations"));

    auto* tool = new QVEToolHeader(page);
    tool->setText(QStringLiteral("TOOLS"));
    tool->awakeFromNib();
    tool->setGeometry(300, 20, 200, 20);

    auto* editable = new QVEDoubleClickEditTextField(page);
    editable->setText(QStringLiteral("Scene 1"));
    editable->setGeometry(300, 50, 200, 20);

    auto* section = new QVESectionHeader(page);
    section->setStringValue(QStringLiteral("VISUAL"));
    section->setTextColor(QVEStyle::brightestColorText());
    section->setAlignment(Qt::AlignHCenter);
    section->setGeometry(20, 60, 200, 24);

    auto* split = new QVESplitView(Qt::Vertical, page);
    split->setDividerStyle(QVESplitView::DividerStylePaneSplitter);
    split->setTitle(QStringLiteral("AUDIO SETTINGS"));
    split->setDividerColor(QVEStyle::sidePanelColor());
    split->setBackgroundColor(QFNColorExtensions::colorWithHex(0x1E1F24, 1));
    for (int i = 0; i < 3; ++i) split->addWidget(new QWidget);
    split->setGeometry(20, 100, 260, 160);
    split->setSizes({40, 50, 20});

    (new QVESeparator(page))->setGeometry(300, 90, 200, 1);
    auto* colored = new QVEColoredView(page);
    colored->setBackgroundColor(QFNColorExtensions::colorWithHex(0x3B409D, 1));
    colored->setGeometry(300, 100, 60, 40);
    (new QVEAssetManagerAppIconSeperatorView(page))->setGeometry(370, 100, 200, 20);

    auto* progress = new QVEProgressIndicator(page);
    progress->setGeometry(300, 150, 200, 8);
    progress->setBorderRadius(100);
    progress->setFractionComplete(0.6);
    auto* slider = new QVEProgressSliderCell({300, 170, 200, 20}, page);
    slider->setMaxValue(100);
    slider->setDoubleValue(30);
    return page;
}

const gallery::Registration kPage{"chrome", "Headers and dividers", makePage, 60};

} // namespace
