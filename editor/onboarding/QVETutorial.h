#pragma once

// Coach marks: short tours that dim a window but for a circle of light around one view,
// with a message bubble beside it. Each tour shows at most once per user (a Boolean user
// default named by its id) until reset. One overlay per window, reused by every tour.
// Geometry is y up from the overlay's bottom edge.

#include <editor/onboarding/QVETutorialBubble.h>
#include <editor/onboarding/QVETutorialDescriptor.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QVESpotlightEffectView;

class QVETutorial : public QWidget {
    Q_OBJECT
public:
    static QString layerCreation() { return QStringLiteral("tutorial-layer-creation"); }
    static QString assetLinking() { return QStringLiteral("tutorial-link-asset-manager"); }
    static QString animationCreation() { return QStringLiteral("tutorial-animation-creation"); }
    static QString eventRuleCreation() { return QStringLiteral("tutorial-interaction-creation"); }
    static QString discourseCreation() { return QStringLiteral("tutorial-discourse-creation"); }
    static QString sceneCreation() { return QStringLiteral("tutorial-scene-creation"); }
    // Every id, in the order the reset clears them.
    static QStringList allTutorials();

    // Shows the steps in the window unless the tour was shown before. Steps whose focus
    // view is gone or lies in another window are left out; with none left nothing shows.
    static void showTutorialFor(const QString& identifier, const QList<QVETutorialDescriptor>& descriptors,
                                QWidget* window);
    // A one-step tour; each override given replaces the step's default.
    static void showTutorialFor(const QString& identifier, const QString& message, QWidget* focus, QWidget* window,
                                std::optional<double> radiusMultiplier = std::nullopt,
                                std::optional<double> innerRadius = std::nullopt,
                                std::optional<QPointF> offsetMultiplier = std::nullopt,
                                std::optional<QPointF> offset = std::nullopt);
    // One step per message; focus views beyond the messages are ignored, and messages
    // beyond the focus views have nothing to stand by and are left out.
    static void showTutorialFor(const QString& identifier, const QStringList& messages, const QList<QWidget*>& foci,
                                QWidget* window);
    static void markTutorialShownFor(const QString& identifier);
    static bool didShowTutroialFor(const QString& identifier);
    static void resetAllTutorials();
    // The window's overlay, if a tour was ever shown in it.
    static QVETutorial* overlayFor(const QWidget* window);

    QVETutorial();
    ~QVETutorial() override;

    QVESpotlightEffectView* largeOverlay() const { return largeOverlay_; }
    QVESpotlightEffectView* smallOverlay() const { return smallOverlay_; }
    QVETutorialBubble* messageBox() const { return messageBox_; }
    QList<QVETutorialDescriptor> descriptors() const { return descriptors_; }
    // Replaces the steps and presents the first; a hidden overlay stays hidden.
    void setDescriptors(const QList<QVETutorialDescriptor>& descriptors);
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index) { currentIndex_ = index; }

    void reloadMessages();
    void updateMessageBox();
    void present();
    void dismiss();

    // Where one step's light and bubble go, all y up in overlay coordinates.
    struct Placement {
        QPointF light;
        double innerRadius = 0;
        double outerRadius = 0;
        QVETutorialBubbleArrangement arrangement = QVETutorialBubbleArrangement::left;
        QPointF bubbleOrigin;
    };
    // focusFrame: the focus view's frame; bounds: the overlay's size; contentMaxX: the right
    // edge of the window's content; bubbleMidHeight: half the bubble's height now.
    static Placement placement(const QVETutorialDescriptor& step, const QRectF& focusFrame, const QSizeF& bounds,
                               double contentMaxX, QVETutorialBubbleArrangement current, double bubbleMidHeight);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void viewDidMoveToWindow();
    void fitToWindow();

    QVESpotlightEffectView* largeOverlay_;
    QVESpotlightEffectView* smallOverlay_;
    QVETutorialBubble* messageBox_;
    QList<QVETutorialDescriptor> descriptors_;
    int currentIndex_ = 0;
    QPointer<QWidget> window_;
};
