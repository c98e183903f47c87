#pragma once

// The project's asset library: eight sections (images, videos, linked objects, music,
// sound effects, dialogue, app icon, interface elements). Authors browse and manage assets
// here; other screens use it as a picker restricted to the sections that suit them and
// read back the chosen asset's identifier and linked type. One per project window,
// reused for every request.

#include <editor/hub/QVEAssetChooser.h>
#include <editor/project/QVEProjectDocument.h>

#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <functional>

class QStackedWidget;
class QVEAssetManagerAssetSelectionViewController;
class QVERoundedRectButton;
class QVESectionButton;
class QVESectionHeader;

class QVEAssetManagerWindow : public QWidget, public QVEAssetChooser {
    Q_OBJECT
public:
    static constexpr int imagesIndex = 0;
    static constexpr int videosIndex = 1;
    static constexpr int linkedObjectsIndex = 2;
    static constexpr int musicIndex = 3;
    static constexpr int soundEffectIndex = 4;
    static constexpr int dialogueIndex = 5;
    static constexpr int appIconIndex = 6;
    static constexpr int uiElementIndex = 7;
    static constexpr int SectionCount = 8;

    using UsageEventSink = std::function<void(const QString& event, const QVariantMap& properties)>;
    // Ends a request shown as a sheet: 1 for okay, 0 for cancel.
    using SheetHandler = std::function<void(int code)>;

    explicit QVEAssetManagerWindow(QWidget* parent = nullptr);
    ~QVEAssetManagerWindow() override;

    QVEProjectDocumentRef project() const { return project_.lock(); }
    void setProject(const QVEProjectDocumentRef& project);
    QVEDesktopAssetManagerRef assetManagerSource() const;

    // ---- QVEAssetChooser ----
    void setAssetSelectionType(quint64 selectionType) override;
    void setSelectedAssetID(const QString& identifier) override { selectedAssetID_ = identifier; }
    void setCompletion(const std::function<void(bool confirmed)>& completion) override { completion_ = completion; }
    // Shows the section and row of the preset asset, and the window.
    void updateSelection() override;
    QString selectedAssetID() const override { return selectedAssetID_; }
    quint64 selectedAssetType() const override { return selectedAssetType_; }

    quint64 assetSelectionType() const { return assetSelectionType_; }
    std::function<void(bool)> completion() const { return completion_; }
    // The sections a selection type allows (only its low eight bits count).
    static QSet<int> validSectionIndexesForSelectionType(quint64 selectionType);

    // Shows the window above the asking one.
    void showAsChildOf(QWidget* window);
    // Shows the window modal over the asking one; the handler hears how it ended and reads
    // selectedAssetID itself; the completion is left alone.
    void beginSheet(QWidget* window, SheetHandler handler);
    bool isSheet() const { return bool(sheetHandler_); }
    void endSheet(int code);

    // Records a page's selection as the result; only the page shown counts.
    void updateCurrentSelectionWithSelectedID(const QString& identifier, quint64 type,
                                              const QVEAssetManagerAssetSelectionViewController* page);
    void selectSection(QObject* sender);
    void updateToSectionAtIndex(int index);
    int selectedSectionIndex() const;

    void okayPressed(QObject* sender = nullptr);
    void cancelPressed(QObject* sender = nullptr);

    const std::array<QVEAssetManagerAssetSelectionViewController*, SectionCount>& sections() const { return sections_; }
    QList<QVESectionButton*> menuButtons() const;
    QVESectionHeader* visualSectionHeader() const { return visualHeader_; }
    QVESectionHeader* audioSectionHeader() const { return audioHeader_; }
    QVESectionHeader* uiSectionHeader() const { return uiHeader_; }
    QVERoundedRectButton* okayButton() const { return okayButton_; }

    void setUsageEventSink(UsageEventSink sink) { usage_ = std::move(sink); }
    void logUsage(const QString& event, const QVariantMap& properties) const {
        if (usage_) usage_(event, properties);
    }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void rememberReturn(QWidget* asking);

    void updateSections();
    // Selects the preset asset's section and row; false when no page holds it.
    bool selectPreset();
    void finish(bool okay);

    std::weak_ptr<QVEProjectDocument> project_;
    QString selectedAssetID_;
    quint64 selectedAssetType_ = 0;
    std::function<void(bool)> completion_;
    SheetHandler sheetHandler_;
    QPointer<QWidget> returnTo_; // the window that was active when this one came up
    quint64 assetSelectionType_ = QVEAssetSelectionAll;
    std::array<QVEAssetManagerAssetSelectionViewController*, SectionCount> sections_{};
    std::array<QVESectionButton*, SectionCount> buttons_{};
    QStackedWidget* contentTabViewController_ = nullptr;
    QVESectionHeader* visualHeader_ = nullptr;
    QVESectionHeader* audioHeader_ = nullptr;
    QVESectionHeader* uiHeader_ = nullptr;
    QVERoundedRectButton* okayButton_ = nullptr;
    QVERoundedRectButton* cancelButton_ = nullptr;
    UsageEventSink usage_;
};
