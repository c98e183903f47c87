/*
 * Passes archives through QFNDesktopDocument and checks which model, or which error, comes out.
 * Good input is either written by the document itself or forged with archiveAs, which stores
 * chosen fields under an older model's class name. Bad input ranges from plain garbage to
 * well-formed archives whose layers contain themselves. The model classes are registered before
 * anything is archived or read, and a failed read must leave the document's model as it was.
 */
#include "archives.h"

#include <platform/foundation/archiver.h>
#include <platform/foundation/uti.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNModelClasses.h>
#include <library/model/QFNSceneLayerModel.h>
#include <library/model/QFNSceneModel.h>
#include <library/desktop/QFNDesktopDocument.h>
#include <library/desktop/QFNModelEditing.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(DesktopDocument, ReadsScenesAndUpgradesOldModels) {
    QFNRegisterModelClasses();
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setName("current");
    // This single layer is what the submodel count after the round trip refers to.
    QFNModelEditing::addModel(scene, std::make_shared<QFNSceneLayerModel>());
    QFNDesktopDocument writer;
    writer.setModel(scene);
    foundation::Error error;
    const QByteArray bytes = writer.dataOfType("vbd", &error);
    ASSERT_FALSE(bytes.isEmpty()) << error.toString().toStdString();

    QFNDesktopDocument reader;
    ASSERT_TRUE(reader.readFromData(bytes, "vbd", &error)) << error.toString().toStdString();
    const auto read = std::dynamic_pointer_cast<QFNSceneModel>(reader.model());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name(), "current");
    EXPECT_EQ(read->submodels().size(), 1);

    // A version 1 plain model becomes a layer of the same name without submodels.
    const QByteArray old = archiveAs("QFNModel", {{"documentVersion", 1.0}, {"name", "old"}, {"documentID", "9"}});
    // The same reader is used again, so each successful read has to replace the model from the one
    // before.
    ASSERT_TRUE(reader.readFromData(old, "vbd", &error)) << error.toString().toStdString();
    const auto layer = std::dynamic_pointer_cast<QFNSceneLayerModel>(reader.model());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->name(), "old");
    EXPECT_TRUE(layer->submodels().isEmpty());

    // A version 1 scene keeps its legacy layers.
    const QByteArray oldScene = archiveAs(
        "QFNSceneModel", {{"documentVersion", 1.0},
                          {"layers", QVariantList{foundation::boxObject(std::make_shared<QFNSceneLayerModel>())}}});
    ASSERT_TRUE(reader.readFromData(oldScene, "vbd", &error));
    // The one entry stored under the old "layers" key must turn up among the submodels.
    EXPECT_EQ(reader.model()->submodels().size(), 1);
}

TEST(DesktopDocument, BytesFromOutsideThatHoldNoModelFailAndKeepTheModel) {
    QFNRegisterModelClasses();
    QFNDesktopDocument document;
    auto kept = std::make_shared<QFNSceneModel>();
    document.setModel(kept);
    QTemporaryDir dir;
    // Three ways to fail: bytes in no archive format, no bytes at all, and a proper archive whose
    // root names a class that is not registered.
    const QByteArray cases[] = {QByteArray("not an archive at all"), QByteArray(),
                                archiveAs("NSUnknownThing", {{"name", "x"}})};
    for (const QByteArray& bytes : cases) {
        foundation::Error error;
        EXPECT_FALSE(document.readFromData(bytes, "vbd", &error));
        EXPECT_TRUE(error) << "a reason is given";
        // Compares pointers: the very same model object must still be in place, not an equal one.
        EXPECT_EQ(document.model(), kept);
    }
    foundation::Error error;
    EXPECT_FALSE(document.readFromFile(dir.filePath("missing.vbd"), "vbd", &error));
    EXPECT_TRUE(error);

    // Writing without a model gives empty bytes and a file-write error. The error object still
    // holds the failure from the missing file, so the domain and code checked here must come from
    // this call.
    QFNDesktopDocument empty;
    EXPECT_TRUE(empty.dataOfType("vbd", &error).isEmpty());
    EXPECT_EQ(error.domain(), QFNCocoaErrorDomain);
    EXPECT_EQ(error.code(), QFNFileWriteUnknownError);
}

TEST(DesktopDocument, ReadsFailWithTheCodesOfTheStoryLibrarysDocuments) {
    QFNRegisterModelClasses();
    // A layer inside itself, read by the editor's document and by the player's.
    auto scene = std::make_shared<QFNSceneModel>();
    auto outer = std::make_shared<QFNSceneLayerModel>();
    auto inner = std::make_shared<QFNSceneLayerModel>();
    // Builds scene > outer > inner > outer, a loop of two layers that a check for a layer directly
    // inside itself would not catch.
    scene->setSubmodels(QFNModelSet{outer});
    outer->setSubmodels(QFNModelSet{inner});
    inner->setSubmodels(QFNModelSet{outer});
    const QByteArray loop =
        foundation::KeyedArchiver::archivedDataWithRootObject(std::static_pointer_cast<foundation::Object>(scene));
    // Must come after archiving, which needs the loop intact, and before the fatal check below,
    // whose early return would otherwise leak the layers that hold each other by shared pointers.
    QFNModelTreeHoldsItself(*scene, true); // frees the cycle in memory
    ASSERT_FALSE(loop.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath("loop.aro");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(loop);
    // Closing flushes the bytes to disk before the player's reader opens the same path.
    file.close();

    QFNDesktopDocument document;
    foundation::Error editor, player;
    EXPECT_FALSE(document.readFromData(loop, "vbd", &editor));
    EXPECT_EQ(QFNDocument::readModelFromFile(path, &player), nullptr);
    // Both readers must agree on domain and code, so callers can handle the failure alike whether
    // it came from bytes or from a file.
    for (const foundation::Error& error : {editor, player}) {
        EXPECT_EQ(error.domain(), QFNDocumentErrorDomain);
        EXPECT_EQ(error.code(), QFNDocumentErrorHoldsItself);
    }
}

TEST(DesktopDocument, JpegDocumentsAreSavedAsJpg) {
    // JPEG has a fixed answer of its own, while PNG follows the platform layer's preferred
    // extension.
    EXPECT_EQ(QFNDesktopDocument::fileNameExtensionForType(foundation::uti::Jpeg), "jpg");
    EXPECT_EQ(QFNDesktopDocument::fileNameExtensionForType(foundation::uti::Png),
              foundation::UniformTypes::preferredExtension(foundation::uti::Png));
}

TEST(DesktopDocument, ADocumentHoldingALayerInsideItselfIsRefused) {
    QFNRegisterModelClasses();
    auto scene = std::make_shared<QFNSceneModel>();
    scene->setDocumentVersion(2.1);
    auto loop = std::make_shared<QFNSceneLayerModel>();
    scene->setSubmodels(QFNModelSet{loop});
    // The shortest loop: one layer that is its own submodel.
    loop->setSubmodels(QFNModelSet{loop});
    const QByteArray bytes = foundation::KeyedArchiver::archivedDataWithRootObject(foundation::boxObject(scene));
    loop->setSubmodels(QFNModelSet{}); // no cycle left for the leak checker
    ASSERT_FALSE(bytes.isEmpty());
    QFNDesktopDocument document;
    foundation::Error error;
    EXPECT_FALSE(document.readFromData(bytes, QFNDesktopSceneDocumentExtension, &error));
    EXPECT_TRUE(error.message().contains("inside itself")) << error.message().toStdString();
    // The document started without a model and must not be left with a partly read one.
    EXPECT_FALSE(document.model());
}
