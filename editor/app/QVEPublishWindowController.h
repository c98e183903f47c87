#pragma once

// The small window in which the author confirms what the exported app is called and
// how it is identified. It offers a bundle identifier made from the company and app
// names, checks the identifier on confirm and then runs the export; nothing typed
// here reaches the project unless the author confirms and chooses a folder.

#include <editor/export/QVEAppProjectExport.h>
#include <editor/widgets/clickview/QVEClickView.h>

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QVEMenuButton;
class QVEProjectDocument;
class QVETextField;
class QVEWelcomeScreenXButton;

class QVEPublishWindowController : public QWidget, public QVEClickViewDelegate {
    Q_OBJECT
public:
    static inline const QString BundleIDPlaceholder = QStringLiteral("com.company-name.app-name");
    static inline const QString ConfirmTitle = QStringLiteral("Create new\nXcode project");
    static const QString BundleIDToolTipMessage;

    explicit QVEPublishWindowController(QWidget* parent = nullptr);
    ~QVEPublishWindowController() override;

    std::shared_ptr<QVEProjectDocument> project() const { return project_; }
    void setProject(const std::shared_ptr<QVEProjectDocument>& project) { project_ = project; }
    QString appname() const { return appname_; }
    void setAppname(const QString& name);
    QString version() const { return version_; }
    void setVersion(const QString& version);
    QString companyName() const { return companyName_; }
    void setCompanyName(const QString& name);
    QString bundleID() const { return bundleID_; }
    void setBundleID(const QString& identifier);
    bool hadBundleID() const { return hadBundleID_; }
    void setHadBundleID(bool had) { hadBundleID_ = had; }
    QImage icon() const { return icon_; }
    // A null image leaves the preview as it is.
    void setIcon(const QImage& icon);

    // The whole filling in one call; hadBundleID says whether an identifier was given.
    void updateAppname(const QString& appName, const QString& version, const QImage& icon,
                       const std::optional<QString>& companyName, const std::optional<QString>& bundleID);
    // What the story overview does before showing the window.
    void fillFromProject(const std::shared_ptr<QVEProjectDocument>& project, const QImage& icon);

    void showWindow();
    // The window's own close button: nothing is stored.
    void closeButtonDidPress(QObject* sender = nullptr);
    void updateBundleID();
    void resetPreviewIcon();
    // Editing of the company field ended.
    void controlTextDidEndEditing(QObject* field);
    void didMouseUpInView(QVEClickView* view, QPointF point, QPointF delta, double interval,
                          std::uint64_t flags) override;

    // Where the export finds the template (the shell passes forResourcesFolder of its resources).
    void setEditorResources(const QVEAppProjectExport::EditorResources& resources) { resources_ = resources; }
    // Runs after a finished export (the usage event, the publish guide).
    void setExportedHandler(std::function<void(const QUrl&)> handler) { exported_ = std::move(handler); }

    QLabel* iconPreview() const { return iconPreview_; }
    QLabel* appNameTextField() const { return appNameTextField_; }
    QLabel* appVersionTextField() const { return appVersionTextField_; }
    QVETextField* companyNameTextField() const { return companyNameTextField_; }
    QVETextField* bundleIDTextField() const { return bundleIDTextField_; }
    QWidget* bundleIDToolTip() const { return bundleIDToolTip_; }
    QVEWelcomeScreenXButton* closeButton() const { return closeButton_; }
    QVEMenuButton* confirmClickView() const { return confirmClickView_; }
    QLabel* confirmTitle() const { return confirmTitle_; }
    QProgressBar* confirmProgressIndicator() const { return confirmProgressIndicator_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void confirm();

    std::shared_ptr<QVEProjectDocument> project_;
    QString appname_, version_, companyName_, bundleID_;
    bool hadBundleID_ = false;
    bool suggestedBundleID_ = false; // the field holds the made-up identifier, untouched
    QImage icon_;
    QVEAppProjectExport::EditorResources resources_;
    std::function<void(const QUrl&)> exported_;
    QPointF dragOffset_;

    QVEWelcomeScreenXButton* closeButton_ = nullptr;
    QLabel* iconPreview_ = nullptr;
    QLabel* appNameTextField_ = nullptr;
    QLabel* appVersionTextField_ = nullptr;
    QVETextField* companyNameTextField_ = nullptr;
    QVETextField* bundleIDTextField_ = nullptr;
    QWidget* bundleIDToolTip_ = nullptr;
    QVEMenuButton* confirmClickView_ = nullptr;
    QLabel* confirmTitle_ = nullptr;
    QProgressBar* confirmProgressIndicator_ = nullptr;
};
