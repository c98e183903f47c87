#pragma once

// The welcome window's strip of project templates: one tile per built-in title, side by
// side. A catalogue fetched from the template server gives each tile its archive's
// address and digest; an entry without a digest or with an address that is not HTTPS is
// not trusted, and a catalogue that can't be fetched says so on the tiles.

#include <platform/appkit/weak.h>
#include <editor/onboarding/QVECreateFromTemplateDelegate.h>

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>
#include <utility>

class QNetworkReply;
class QVEProjectTemplateButton;

class QVEProjectTemplatesView : public QWidget {
    Q_OBJECT
public:
    // Where the catalogue's address may be set (a string).
    static inline const QString TemplateCatalogURLKey = QStringLiteral("QVETemplateCatalogURL");
    static QStringList builtInTitles();
    // The setting, or the template server's catalogue.
    static QUrl templateCatalogURL();

    explicit QVEProjectTemplatesView(QWidget* parent = nullptr);

    QVECreateFromTemplateDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(appkit::Weak<QVECreateFromTemplateDelegate> delegate) { delegate_ = delegate; }
    const std::optional<QJsonValue>& templateCatalog() const { return templateCatalog_; }
    // Title -> tile, in the built-in order.
    const QList<std::pair<QString, QVEProjectTemplateButton*>>& buttons() const { return buttons_; }
    QVEProjectTemplateButton* button(const QString& title) const;

    void fetchTemplateCatalog();
    // Stores a fetched body (none when nothing parsed) and applies it.
    void setTemplateCatalog(std::optional<QJsonValue> catalog);
    void applyTemplateCatalog();
    void layoutButtons();
    // Why the last fetch brought nothing; empty when it did.
    QString fetchFailure() const { return fetchFailure_; }

signals:
    // A fetch ended, with or without a catalogue.
    void catalogFetched();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fetchFailed(const QString& why, bool offline = false);

    appkit::Weak<QVECreateFromTemplateDelegate> delegate_;
    std::optional<QJsonValue> templateCatalog_;
    QList<std::pair<QString, QVEProjectTemplateButton*>> buttons_;
    QString fetchFailure_;
};
