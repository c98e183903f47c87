#pragma once

// The window the author sees when no project is open: the create-new panel, the
// open-recent panel (up to six recent projects, newest first), the template panel and
// the "Tutorials" button. The recent list is rebuilt, and the template catalogue fetched,
// whenever the window becomes main.

#include <editor/onboarding/QVECreateFromTemplateDelegate.h>
#include <editor/widgets/clickview/QVEClickView.h>

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QVEDocumentController;
class QVEProjectTemplatesView;
class QVESplashScreenButton;
class QVEWelcomScreenClickView;
class QVEWelcomeButtonCell;

class QVEWelcomeScreen : public QWidget, public QVEClickViewDelegate, public QVECreateFromTemplateDelegate {
    Q_OBJECT
public:
    static constexpr int MaximumRecentButtons = 6;
    // The tutorials page is a setting: this key of the user defaults, else the default address.
    static inline const QString TutorialsURLKey = QStringLiteral("QVETutorialsURL");
    using URLOpener = std::function<bool(const QUrl& url)>;

    explicit QVEWelcomeScreen(QVEDocumentController* documentController, QWidget* parent = nullptr);
    ~QVEWelcomeScreen() override;

    void showWindow();
    void windowDidBecomeMain();
    void updateRecentScenes();
    void closeWindow() { close(); }
    void pressedTutorialButton(QObject* sender = nullptr);
    // Opens the web page; the desktop's browser unless replaced (tests).
    void setURLOpener(URLOpener opener) { opener_ = std::move(opener); }
    // Where the usage event of a project made from a template goes ("Project", "Activity" "Create").
    using UsageEventSink = std::function<void(const QString& event, const QVariantMap& properties)>;
    void setUsageEventSink(UsageEventSink sink) { usageEvents_ = std::move(sink); }
    QUrl tutorialsURL() const;

    // A copy of the image in one colour, keeping its shape and transparency.
    static QImage recolorImage(const QImage& image, const QColor& color);

    // Where a project made from a template goes: asks with the template's name (or
    // "Untitled"); the completion runs only when the author confirms.
    void templateButtonSaveLocationForNewProject(const QString& templateName,
                                                 const std::function<void(const QUrl&)>& completion);
    void templateButtonSaveLocationForNewProject(QVEProjectTemplateButton* button,
                                                 std::function<void(const QUrl&)> completion) override;
    // A verified download goes straight on to making the project.
    void templateButtonFinishedDownload(QVEProjectTemplateButton* button) override;
    void templateButtonOpenProject(QVEProjectTemplateButton* button, const QUrl& project) override;
    QVEProjectTemplatesView* templatesPreview() const { return templatesPreview_; }

    void didMouseDownInView(QVEClickView* view, QPointF point, QPointF delta, double interval,
                            std::uint64_t flags) override;

    QVEWelcomScreenClickView* createNewView() const { return createNewView_; }
    QVEClickView* templateView() const { return templateView_; }
    QWidget* openRecentView() const { return openRecentView_; }
    QList<QVEWelcomeButtonCell*> recentButtons() const { return recentButtons_; }
    QUrl urlForRecentButton(QVEWelcomeButtonCell* button) const { return recentScenesButtonToURL_.value(button); }
    void openRecentButtonPressed(QObject* button);

signals:
    void windowClosed();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makePanel(QWidget* panel, const QColor& strip, const QString& title, QLabel** titleLabel);

    QPointer<QVEDocumentController> documentController_;
    QVEWelcomScreenClickView* createNewView_ = nullptr;
    QWidget* openRecentView_ = nullptr;
    QVEClickView* templateView_ = nullptr;
    QVEProjectTemplatesView* templatesPreview_ = nullptr;
    QWidget* recentList_ = nullptr;
    QLabel* createNewTextfield_ = nullptr;
    QLabel* createNewHotkeyTextfield_ = nullptr;
    QLabel* openRecentTextfield_ = nullptr;
    QLabel* templateTextfield_ = nullptr;
    QVESplashScreenButton* tutorialButton_ = nullptr;
    QList<QVEWelcomeButtonCell*> recentButtons_;
    QHash<QVEWelcomeButtonCell*, QUrl> recentScenesButtonToURL_;
    URLOpener opener_;
    UsageEventSink usageEvents_;
};
