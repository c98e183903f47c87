#pragma once

// The New Layer window: the author names the layer and links it to an asset, picked in
// the asset library (a picture, a film or a smart object) or imported on the spot through
// an open panel or by dropping a file. Create hands the new layer to the completion and
// closes; the window adds nothing to any scene. Made once per editor and reused.

#include <library/model/QFNSceneLayerModel.h>
#include <editor/assets/QVEFileDropView.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/widgets/controls/QVEEditorChildViewDataSource.h>

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVEAssetManagerWindow;
class QVERoundedButton;

class QVECreateLayerWindow : public QWidget, public QVEFileDropViewDelegate {
    Q_OBJECT
public:
    using Completion = std::function<void(const QFNSceneLayerModelRef& layer)>;
    using UsageEventSink = std::function<void(const QString& event, const QVariantMap& properties)>;
    static inline const QString SelectFile = QStringLiteral("Select File");

    explicit QVECreateLayerWindow(QWidget* parent = nullptr);

    void setAssetManager(const QVEDesktopAssetManagerRef& manager) { assetManager_ = manager; }
    const QVEDesktopAssetManagerRef& assetManager() const { return assetManager_; }
    void setDataSource(appkit::Weak<QVEEditorChildViewDataSource> source) { dataSource_ = source; }
    void setAssetManagerWindow(QVEAssetManagerWindow* window) { assetManagerWindow_ = window; }
    void setUsageEventSink(UsageEventSink sink) { usage_ = std::move(sink); }
    // Image types the editor imports, then the film types.
    static QStringList allowedFileTypes();

    void showWindowWithCompletion(Completion completion);

    QString linkedName() const { return linkedName_; }
    void setLinkedName(const QString& name);
    std::optional<quint64> linkedType() const { return linkedType_; }
    void setLinkedType(std::optional<quint64> type) { linkedType_ = type; }

    // The buttons' actions.
    void openAssetCatalog();
    void uploadImage(QObject* sender = nullptr);
    void didSelectAssetAtURL(const QUrl& url);
    void createLayer();
    void closeWindow();

    // ---- QVEFileDropViewDelegate ----
    void didRecieveNewFileForView(QVEFileDropView* view, const QUrl& url) override;
    void fileDraggingEnteredForView(QVEFileDropView* view) override;
    void fileDraggingExitedForView(QVEFileDropView* view) override;
    void fileDraggingEndedForView(QVEFileDropView* view) override;

    QLineEdit* layerNameTextField() const { return layerName_; }
    QLabel* layerLinkingLabel() const { return linkingLabel_; }
    QVEFileDropView* dropView() const { return dropView_; }
    QPushButton* createButton() const { return createButton_; }
    QPushButton* linkingButton() const { return linkingButton_; }
    QVERoundedButton* uploadButton() const { return uploadButton_; }

private:
    void refreshLinkingLabel();
    void importFile(const QUrl& url);

    Completion completion_;
    QVEDesktopAssetManagerRef assetManager_;
    appkit::Weak<QVEEditorChildViewDataSource> dataSource_;
    QPointer<QVEAssetManagerWindow> assetManagerWindow_;
    UsageEventSink usage_;
    QString linkedName_;
    std::optional<quint64> linkedType_;
    QLineEdit* layerName_;
    QPushButton* linkingButton_;
    QLabel* linkingLabel_;
    QVEFileDropView* dropView_;
    QVERoundedButton* uploadButton_;
    QPushButton* createButton_;
    QPushButton* closeButton_;
};
