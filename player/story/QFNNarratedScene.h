#pragma once

#include <player/story/QFNScene.h>

#include <QString>
#include <QStringList>

// The key under which a narrated page finds its triggers in its configuration.
extern const QString QFNConfigurationAutoplayTriggers;
// With true, a page that lists no triggers narrates its scene's first topic: the
// lines of every trigger the conversation's first topic holds.
extern const QString QFNConfigurationNarratesFirstTopic;

// A story page that narrates the triggers its configuration lists
// ("autoplayTriggers") when it comes on screen, with the lines of its string file
// ("stringFile", "lineNames") and their word times, so the read-along highlight
// follows the voice; or, without a list, its first topic ("narratesFirstTopic").
// Its configuration may choose what the menu key does
// ("homeButtonBehavior"); with 3 the key opens or closes the scene picker.
class QFNNarratedScene : public QFNScene {
    Q_OBJECT
public:
    Q_INVOKABLE QFNNarratedScene() = default;
    void initWithParameters(const QVariantMap& parameters) override;
    void willShowPage() override;
    void menuButtonPressed() override;

private:
    QStringList triggers_;
    QString stringFile_;
    QStringList lineNames_;
    bool narratesFirstTopic_ = false;
    bool queued_ = false;
};
