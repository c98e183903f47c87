#pragma once

// What the overview's pages ask of the overview that holds them: the project, the
// editor's story edits, leaving for the editor, usage events and the first-run tours.

#include <editor/hub/QVEStoryEditing.h>
#include <editor/project/QVEProjectDocument.h>

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

// One step of a coach-mark tour: a message beside the view it is about.
struct QVEOverviewTutorialStep {
    QString message;
    QPointer<QWidget> focus;
    double radiusMultiplier = 1.1;
    double innerRadius = 0; // 0: the tour's own
    QPointF offsetMultiplier;
};

class QVEOverviewPageHost {
public:
    virtual ~QVEOverviewPageHost() = default;
    virtual QVEProjectDocumentRef project() const = 0;
    // None while no editor page exists: the edits then do nothing.
    virtual QVEStoryEditing* storyEditing() const = 0;
    virtual void dismissStoryOverview() = 0;
    virtual void logUsageEvent(const QString& event, const QVariantMap& properties) = 0;
    // Shown once ever per tour identifier.
    virtual void showTutorial(const QString& identifier, const QList<QVEOverviewTutorialStep>& steps) = 0;
};
