/*
 * Checks that the dialogue bins of a scene follow it through duplication and archiving. Both tests
 * start from one small scene whose bin holds lines for two layers, a repeated line and a trigger
 * from outside. Duplication gives the layers new ids, so the copied bin has to answer to those;
 * archiving keeps the ids, so the originals still find their lines.
 */
#include "runtime_test_support.h"

#include <library/model/QFNDocument.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/runtime/QFNDiscourseTree.h>

#include <gtest/gtest.h>

namespace {

QFNDiscourseLineRef lineSaying(const QString& text) {
    return QFNDiscourseLine::lineWithSpeakingNode(nullptr, QString(), text, {}, QFNTrackingUntrackedName);
}

QString textFor(const QFNDiscourseBinRef& bin, const QString& triggerID, qint64 stage) {
    // A missing stanza and a missing line both come back as an empty string, so a comparison with
    // the expected words fails without a null being followed.
    const QFNDiscourseStanzaRef stanza = bin->nextStanzaForTriggerID(triggerID, stage);
    if (!stanza) return {};
    auto line = bin->nextLineForLine(nullptr, nullptr, triggerID, stage);
    return line ? line->text() : QString();
}

struct Scene {
    QFNSceneModelRef model = std::make_shared<QFNSceneModel>();
    QFNSceneLayerModelRef fox = std::make_shared<QFNSceneLayerModel>();
    QFNSceneLayerModelRef owl = std::make_shared<QFNSceneLayerModel>();
    QFNDiscourseBinRef bin = std::make_shared<QFNDiscourseBin>();

    // The members are built before this body runs, so registration comes after the models exist
    // but before a test duplicates or archives them.
    Scene() {
        QFNRegisterRuntimeClasses();
        fox->setName(QStringLiteral("Fox"));
        owl->setName(QStringLiteral("Owl"));
        model->setSubmodels(QFNModelSet{fox, owl});
        bin->setName(QStringLiteral("Talk"));
        // Fox speaks in stage 0 and owl in stage 1, so a lookup needs the right stage as well as
        // the right trigger.
        bin->setComponent(lineSaying(QStringLiteral("fox says hi")), fox->documentID(), 0);
        bin->setComponent(lineSaying(QStringLiteral("owl hoots")), owl->documentID(), 1);
        bin->setRepeatedComponent(lineSaying(QStringLiteral("fox again")), fox->documentID());
        // A trigger that names nothing in the scene stays as it is.
        bin->setComponent(lineSaying(QStringLiteral("elsewhere")), QStringLiteral("outside"), 0);
        // The scene is given the same bin the fixture keeps, which lets a test compare pointers to
        // tell the original from a copy.
        model->addDiscourseBin(bin);
    }
};

} // namespace

TEST(SceneDialogue, DuplicatedSceneHasBinsOfItsOwnTriggeredByTheCopiedLayers) {
    Scene scene;
    QFNDuplicationRecord record;
    auto copy = std::dynamic_pointer_cast<QFNSceneModel>(scene.model->duplicateWithRecord(&record));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->discourseBins().size(), 1);
    auto copiedBin = std::dynamic_pointer_cast<QFNDiscourseBin>(copy->discourseBins().first());
    ASSERT_TRUE(copiedBin);
    EXPECT_NE(copiedBin, scene.bin);
    EXPECT_EQ(copiedBin->name(), QStringLiteral("Talk"));

    const QString copiedFox = copy->modelNamed(QStringLiteral("Fox"))->documentID();
    const QString copiedOwl = copy->modelNamed(QStringLiteral("Owl"))->documentID();
    // With equal ids the lookups below could not show that triggers were rewritten, so the test
    // stops here.
    ASSERT_NE(copiedFox, scene.fox->documentID());
    EXPECT_EQ(textFor(copiedBin, copiedFox, 0), QStringLiteral("fox says hi"));
    EXPECT_EQ(textFor(copiedBin, copiedOwl, 1), QStringLiteral("owl hoots"));
    // The repeated line is kept apart from the numbered stages, so its trigger needs a check of
    // its own.
    EXPECT_EQ(copiedBin->repeatStage()->triggerIDs(), QStringList{copiedFox});
    EXPECT_EQ(textFor(copiedBin, QStringLiteral("outside"), 0), QStringLiteral("elsewhere"));
    // The copy answers nothing for the original's layers.
    EXPECT_TRUE(copiedBin->stages().first()->stanzaForTriggerID(scene.fox->documentID()) == nullptr);

    // Editing the copy's dialogue leaves the original's alone.
    copiedBin->setComponent(lineSaying(QStringLiteral("changed")), copiedFox, 0);
    copiedBin->setName(QStringLiteral("Edited"));
    EXPECT_EQ(textFor(scene.bin, scene.fox->documentID(), 0), QStringLiteral("fox says hi"));
    EXPECT_EQ(scene.bin->name(), QStringLiteral("Talk"));
    EXPECT_EQ(scene.model->discourseBins().size(), 1);
    EXPECT_EQ(scene.model->discourseBins().first(), scene.bin);
}

TEST(SceneDialogue, BinsRoundTripInsideTheSceneDocument) {
    Scene scene;
    auto back = archiveRoundTrip(scene.model);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->discourseBins().size(), 1);
    auto bin = std::dynamic_pointer_cast<QFNDiscourseBin>(back->discourseBins().first());
    ASSERT_TRUE(bin);
    // The lookup uses the original owl's id, which works because archiving keeps document ids
    // where duplication replaces them.
    EXPECT_EQ(textFor(bin, scene.owl->documentID(), 1), QStringLiteral("owl hoots"));
    // Documents read with the model's classes alone know the dialogue classes too.
    auto read = QFNDocument::readModelFromFile(QString());
    EXPECT_EQ(read, nullptr);
    const QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(foundation::ObjectRef(scene.model));
    // No error object is passed here; a failed decode shows up as a null pointer in the assertion
    // below.
    auto viaModelClasses = std::dynamic_pointer_cast<QFNSceneModel>(foundation::unboxObject(
        foundation::KeyedUnarchiver::unarchivedObjectOfClasses(QFNModelArchiveClasses(), data)));
    ASSERT_TRUE(viaModelClasses);
    EXPECT_EQ(viaModelClasses->discourseBins().size(), 1);
}
