#pragma once

// The App Icon section: thirteen slots, one per icon size the exported app needs, in
// seven groups. A slot takes a dropped or picked file; each group's status tells whether
// every slot holds an icon of exactly its pixel size (a green check) or one holds a wrong
// size (a red cross, with the sizes it needs as its tip).

#include <editor/assets/QVEAssetManagerAssetSelectionViewController.h>

#include <QHash>
#include <QMap>

#include <array>
#include <memory>

class QLabel;
class QVEDragAppIconView;
class QVEDragAppIconViewDelegate;

class QVEAssetManagerAppIconViewController : public QVEAssetManagerAssetSelectionViewController {
    Q_OBJECT
public:
    enum class GroupStatus { None, Right, Wrong };
    static constexpr int GroupCount = 7;

    explicit QVEAssetManagerAppIconViewController(QWidget* parent = nullptr);

    std::optional<int> rowForAssetID(const QString&) const override { return std::nullopt; }
    void reloadData() override;
    // A slot's delete button.
    void deleteAction(QObject* sender);
    void didRecieveNewFileForIconView(QVEDragAppIconView* view, const QUrl& url, bool wasDropped);

    QVEDragAppIconView* slotForIconType(int type) const;
    QLabel* statusIcon(int group) const { return statusIcons_[size_t(group)]; }
    GroupStatus groupStatus(int group) const { return status_[size_t(group)]; }
    // The group a slot belongs to.
    static int groupForIconType(int type);

private:
    void showStatus(int group, GroupStatus status);

    QHash<QVEDragAppIconView*, int> imageViewToIconType_;
    std::array<QList<QVEDragAppIconView*>, GroupCount> groups_;
    std::array<QLabel*, GroupCount> statusIcons_{};
    std::array<GroupStatus, GroupCount> status_{};
    std::shared_ptr<QVEDragAppIconViewDelegate> relay_;
};
