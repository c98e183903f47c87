#pragma once

// Coach marks: a tutorial is a few steps, each a message beside the view it is about,
// shown once ever (the user defaults remember it) and then never again unless reset.
// Onboarding proper is not built; this is the least the project window asks of it.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QVETutorialDescriptor {
public:
    QVETutorialDescriptor(const QString& message, QWidget* focus) : message_(message), focus_(focus) {}
    QString message() const { return message_; }
    QWidget* focus() const { return focus_; }
    double radiusMultiplier() const { return radiusMultiplier_; }
    void setRadiusMultiplier(double multiplier) { radiusMultiplier_ = multiplier; }

private:
    QString message_;
    QPointer<QWidget> focus_;
    double radiusMultiplier_ = 1.1;
};

class QVETutorial {
public:
    // Where the shown tutorials are remembered: an array of their identifiers.
    static inline const QString ShownTutorialsKey = QStringLiteral("QVEShownTutorials");

    static QString layerCreation() { return QStringLiteral("tutorial-layer-creation"); }
    static bool wasShown(const QString& identifier);
    static void resetAllTutorials();
    // Shows the steps one after another in the window (once it is on screen), unless
    // that tutorial was shown before; answers whether it is being shown now.
    static bool showTutorialFor(const QString& identifier, const QList<QVETutorialDescriptor>& descriptors,
                                QWidget* window);
    // A coach mark is a window of its own; commands meant for the front window go to the
    // window it stands beside.
    static bool isCoachMark(const QWidget* widget);
    static void dismissCoachMarks(QWidget* window);
};
