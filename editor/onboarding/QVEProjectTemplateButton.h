#pragma once

// One template of the welcome window's gallery: its picture, and "Download" or "Create"
// on hover. The archive is cached under the user's caches; it is trusted only when its
// MD5 digest matches the catalogue's (or, offline, the one it was verified against).
// Every failure says why on the tile, and the next click tries again.

#include <platform/appkit/image.h>
#include <platform/appkit/weak.h>
#include <editor/onboarding/QVECreateFromTemplateDelegate.h>
#include <editor/onboarding/TemplateArchive.h>

#include <QAbstractButton>
#include <QColor>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

class QLabel;
class QSaveFile;
class QVEProgressIndicator;

class QVEProjectTemplateButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit QVEProjectTemplateButton(QWidget* parent = nullptr);
    ~QVEProjectTemplateButton() override;

    static QColor overlayColor();
    // The user's caches, the application's identifier, "Templates".
    static QString templatesCacheFolder();
    static void setTemplatesCacheFolder(const QString& folder);
    static std::optional<QString> fileMD5(const QString& path, qint64 chunkSize);
    static void setUnpackLimits(const template_archive::Limits& limits);

    QVECreateFromTemplateDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(appkit::Weak<QVECreateFromTemplateDelegate> delegate) { delegate_ = delegate; }
    std::optional<QUrl> templateURL() const { return templateURL_; }
    void setTemplateURL(std::optional<QUrl> url) { templateURL_ = std::move(url); }
    std::optional<QString> templateName() const { return templateName_; }
    void setTemplateName(std::optional<QString> name);
    std::optional<QUrl> previewURL() const { return previewURL_; }
    void setPreviewURL(std::optional<QUrl> url) { previewURL_ = std::move(url); }
    std::optional<QString> versionHash() const { return versionHash_; }
    void setVersionHash(std::optional<QString> hash);
    bool hasValidCache() const { return hasValidCache_; }
    bool isHovering() const { return isHovering_; }
    QNetworkReply* templateDownloadTask() const { return templateDownloadTask_; }

    std::optional<QString> localZipURL() const;
    std::optional<QString> unzippedFolderURL() const;
    std::optional<QString> localProjectURL() const;

    bool checkForLocalCache();
    bool unzipedVersionExists() const;
    void handleEvent();
    void makeProject();
    // Creates the project at the place chosen (the delegate's completion).
    void createProjectAt(const QUrl& place);

    // Why the last attempt failed (its tooltip), empty when it did not; the title shows on
    // the tile until the next attempt.
    QString failure() const { return failure_; }
    void setFailure(const QString& why, const QString& title = QString());
    QLabel* label();
    QVEProgressIndicator* progressIndicator();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setDownloadTask(QNetworkReply* task);
    void downloadFinished(QNetworkReply* task);
    void updateLabel();
    void placeChildren();
    QString verifiedHashFile() const;

    appkit::Weak<QVECreateFromTemplateDelegate> delegate_;
    QLabel* label_ = nullptr;
    bool isHovering_ = false;
    std::optional<QUrl> templateURL_;
    std::optional<QString> templateName_;
    std::optional<QUrl> previewURL_;
    QVEProgressIndicator* progressIndicator_ = nullptr;
    QPointer<QNetworkReply> templateDownloadTask_;
    std::unique_ptr<QSaveFile> download_;
    std::optional<QString> versionHash_;
    bool hasValidCache_ = false;
    QString failure_;
    QString failureTitle_;
    std::shared_ptr<appkit::Image> image_;
};
