/*
 * Lays out the app icon slots in two columns of groups and keeps their pictures and status marks
 * in step with the project. The constructor builds the slots once from a fixed table and records
 * the icon type of each; later calls look slots up by that record. A file given to a slot comes
 * back through a relay, a deletion through the slot's action; both change the project's icons and
 * end in reloadData, which reads the icons afresh through the asset manager.
 */
#include <platform/graphics/fonts.h>
#include <editor/assets/QVEAssetManagerAppIconViewController.h>
#include <editor/export/QVEAppIcons.h>
#include <editor/widgets/theme/QVEStyle.h>
#include <editor/widgets/wells/QVEDragAppIconView.h>

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

struct Group {
    const char* title;
    std::vector<int> types;
};

// The position in this table is the group number: groups_, statusIcons_ and status_ are indexed by
// it, and it also sets the place in the grid. Adding or removing a group means changing GroupCount
// with it.
const std::array<Group, QVEAssetManagerAppIconViewController::GroupCount>& groups() {
    static const std::array<Group, QVEAssetManagerAppIconViewController::GroupCount> table = {{
        {"iPhone App", {iPhoneApp2x, iPhoneApp3x}},
        {"iPhone Spotlight", {iPhoneSpotlight2x, iPhoneSpotlight3x}},
        {"iPhone Settings", {iPhoneSettings2x, iPhoneSettings3x}},
        {"iPad App", {iPadApp1x, iPadApp2x}},
        {"iPad Spotlight", {iPadSpotlight1x, iPadSpotlight2x}},
        {"iPad Settings", {iPadSettings1x, iPadSettings2x}},
        {"iPad Pro App", {iPadProApp2x}},
    }};
    return table;
}

// The slot's delegate is held by the slot; it reaches the page only while the page exists.
class Relay : public QVEDragAppIconViewDelegate {
public:
    explicit Relay(QVEAssetManagerAppIconViewController* page) : page_(page) {}
    void didRecieveNewFileForIconView(QVEDragAppIconView* view, const QUrl& url, bool wasDropped) override {
        if (page_) page_->didRecieveNewFileForIconView(view, url, wasDropped);
    }

private:
    QPointer<QVEAssetManagerAppIconViewController> page_;
};

} // namespace

QVEAssetManagerAppIconViewController::QVEAssetManagerAppIconViewController(QWidget* parent)
    : QVEAssetManagerAssetSelectionViewController(parent, false), relay_(std::make_shared<Relay>(this)) {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("contentScrollView"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, QVEStyle::sidePanelColor());
    palette.setColor(QPalette::WindowText, QVEStyle::brightestColorText());
    content->setPalette(palette);
    auto* grid = new QGridLayout(content);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);
    for (int g = 0; g < GroupCount; ++g) {
        const Group& group = groups()[size_t(g)];
        // Two groups share a line, and a line takes three grid rows: heading, slots and an 8 pixel
        // gap. Group 3 lands at row 3, column 1; group 6 at row 9, column 0.
        const int row = (g / 2) * 3, column = g % 2;
        auto* heading = new QHBoxLayout;
        auto* title = new QLabel(QString::fromLatin1(group.title), content);
        title->setFont(graphics::layoutFont(QVEStyle::mediumBoldFont()));
        auto* status = new QLabel(content);
        status->setObjectName(QStringLiteral("%1 status").arg(QString::fromLatin1(group.title)));
        status->setFixedSize(18, 18);
        statusIcons_[size_t(g)] = status;
        heading->addWidget(title);
        heading->addWidget(status);
        heading->addStretch(1);
        grid->addLayout(heading, row, column);
        auto* slotRow = new QHBoxLayout;
        for (int type : group.types) {
            auto* slot = new QVEDragAppIconView(content);
            // The type number keeps the object names apart even if two types give the same file
            // name.
            slot->setObjectName(QVEAppIcons::fileNameForIconType(type) + QStringLiteral(" slot %1").arg(type));
            slot->setFixedSize(96, 112);
            slot->setIconType(type);
            slot->setDimension(QVEAppIcons::getDimensionForIconType(type));
            slot->setDelegate(relay_);
            slot->deleteAction().set(this, &QVEAssetManagerAppIconViewController::deleteAction);
            imageViewToIconType_.insert(slot, type);
            groups_[size_t(g)] << slot;
            slotRow->addWidget(slot);
        }
        slotRow->addStretch(1);
        grid->addLayout(slotRow, row + 1, column);
        grid->setRowMinimumHeight(row + 2, 8);
    }
    // Row 14 lies below the last group's rows 9 to 11 and takes the spare height, so the groups
    // stay packed at the top.
    grid->setRowStretch(GroupCount * 2, 1);
    scroll->setWidget(content);
    detailLayout()->addWidget(scroll, 1);
    // The title is set once, here. The base's reloadTable clears it when there is no table, so
    // reloadData below must not call the base version.
    assetTitleField()->setText(QStringLiteral("App Icon"));
}

// Gives -1 for a type outside the table; iPadProApp2x, the sole type of the last group, gives 6.
int QVEAssetManagerAppIconViewController::groupForIconType(int type) {
    for (int g = 0; g < GroupCount; ++g)
        for (int t : groups()[size_t(g)].types)
            if (t == type) return g;
    return -1;
}

QVEDragAppIconView* QVEAssetManagerAppIconViewController::slotForIconType(int type) const {
    for (auto it = imageViewToIconType_.cbegin(); it != imageViewToIconType_.cend(); ++it)
        if (it.value() == type) return it.key();
    return nullptr;
}

// Without a project the slots keep what they show. The pictures go in first because the statuses
// are then worked out from what the slots hold. A missing icon clears its slot.
void QVEAssetManagerAppIconViewController::reloadData() {
    const auto manager = assetManager();
    if (!manager) return;
    for (auto it = imageViewToIconType_.cbegin(); it != imageViewToIconType_.cend(); ++it) {
        const QImage icon = QVEAppIcons::getAppIconForIconType(*manager, it.value());
        it.key()->setImage(icon.isNull() ? nullptr : std::make_shared<appkit::Image>(icon));
    }
    for (int g = 0; g < GroupCount; ++g) {
        // Starts from Right and can only get worse: an empty slot lowers Right to None, while a
        // wrong size gives Wrong, which an empty slot does not undo. One good and one empty slot
        // give None; one wrong and one empty give Wrong, in either order.
        GroupStatus status = GroupStatus::Right;
        for (QVEDragAppIconView* slot : groups_[size_t(g)]) {
            const auto image = slot->image();
            if (!image) {
                if (status == GroupStatus::Right) status = GroupStatus::None;
                continue;
            }
            const QImage& pixels = image->pixels();
            if (pixels.width() != slot->dimension() || pixels.height() != slot->dimension())
                status = GroupStatus::Wrong;
        }
        showStatus(g, status);
    }
}

void QVEAssetManagerAppIconViewController::showStatus(int group, GroupStatus status) {
    status_[size_t(group)] = status;
    QLabel* label = statusIcons_[size_t(group)];
    QStringList sizes;
    // Both places take the same number, so slots of 120 and 180 pixels would give the tip "120 x
    // 120, 180 x 180".
    for (QVEDragAppIconView* slot : groups_[size_t(group)]) sizes << QStringLiteral("%1 x %1").arg(slot->dimension());
    switch (status) {
    case GroupStatus::None:
        label->setText(QString());
        label->setToolTip(QString());
        break;
    case GroupStatus::Right:
        label->setText(QStringLiteral("<span style='color:#3fbf5f'>\u2714</span>"));
        label->setToolTip(QString());
        break;
    case GroupStatus::Wrong:
        label->setText(QStringLiteral("<span style='color:#e0473f'>\u2716</span>"));
        label->setToolTip(
            QStringLiteral("These icons must be exactly %1 pixels.").arg(sizes.join(QStringLiteral(", "))));
        break;
    }
}

// The import is logged whether or not it worked, but only a stored icon marks the project edited.
// The reload runs after a failure too, so the slot goes back to the icon the project holds.
void QVEAssetManagerAppIconViewController::didRecieveNewFileForIconView(QVEDragAppIconView* view, const QUrl& url,
                                                                        bool wasDropped) {
    const auto it = imageViewToIconType_.constFind(view);
    if (it == imageViewToIconType_.cend()) return;
    const auto manager = assetManager();
    if (!manager) return;
    const bool stored = QVEAppIcons::addAppIconFromURL(*manager, url, it.value());
    logImport(QStringLiteral("App Icon"), stored, url,
              wasDropped ? QStringLiteral("Drag & Drop") : QStringLiteral("Upload"));
    if (stored) noteProjectChanged();
    reloadData();
}

// Removes without asking, unlike deleteAssetFromCellView in the base class. The slot arrives as
// the sender; one without an icon type is ignored.
void QVEAssetManagerAppIconViewController::deleteAction(QObject* sender) {
    const auto manager = assetManager();
    auto* slot = qobject_cast<QVEDragAppIconView*>(sender);
    if (!manager || !slot || !slot->iconType()) return;
    QVEAppIcons::removeIconForIconType(*manager, *slot->iconType());
    noteProjectChanged();
    reloadData();
}
