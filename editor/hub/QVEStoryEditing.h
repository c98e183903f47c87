#pragma once

// The story's structural edits as the overview asks the editor for them: scenes added,
// duplicated, deleted and put in order, and music assets deleted. Each is one step of
// the window's undo history; what it removes leaves the disk only when the project is
// saved, so undo (or closing without saving) gets it back whole.

#include <library/model/QFNSceneModel.h>

#include <QImage>
#include <QList>
#include <QString>

class QVEStoryEditing {
public:
    virtual ~QVEStoryEditing() = default;
    // The scene joins the project's scenes and the story's end.
    virtual void addStoryScene(const QFNSceneModelRef& scene, const QString& actionName) = 0;
    // A copy of the scene (a new identifier, its thumbnail too) at the story's end; answers the copy.
    virtual QFNSceneModelRef duplicateStoryScene(const QFNSceneModelRef& scene) = 0;
    // Every entry of the scene leaves the story, and the scene the project; a story left
    // empty gets a new unnamed scene.
    virtual void deleteStoryScene(const QFNSceneModelRef& scene) = 0;
    // The story in a new order (a scene may stand twice).
    virtual void setStoryOrder(const QList<QFNSceneModelRef>& scenes, const QString& actionName) = 0;
    // The music asset leaves the project; the scenes that name it keep their entry.
    virtual void deleteMusicAsset(const QString& identifier) = 0;
};
