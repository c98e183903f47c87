// "Tap the tree, play the chime", made through the editor's own operations in the
// sample project, saved, exported and built: in the exported app a tap on the tree
// starts that sound, and nothing else in the run changes.

#include <platform/foundation/undomanager.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/interaction/QVEEventRuleEditing.h>
#include <editor/project/QVEProjectFiles.h>
#include <library/desktop/QFNDesktopLibrary.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <tests/support/exportedapp.h>
#include <tests/support/openproject.h>
#include <tests/support/programrun.h>

namespace {

using namespace programrun;
using namespace exportedapp;

TEST(InteractionRoundTrip, ATapRuleMadeInTheEditorPlaysItsSoundInTheExportedApp) {
    QFNDesktopLibrary::install();
    QFNRegisterRuntimeClasses();
    QTemporaryDir scratch;
    const QString prefix = scratch.filePath("prefix");
    const ProgramRun install = installBuild(prefix);
    ASSERT_TRUE(install.ok) << install.output.toStdString();

    const QString package = scratch.filePath("Sample.pmp");
    ASSERT_FALSE(QVECopyFolder(QUILLON_SAMPLE_PROJECT, package));
    {
        const auto document = openProject(package);
        QString chime;
        for (const QFNElementMetaDataRef& info : document->assetManager()->soundEffectManager()->assetInfos())
            if (info->displayName().contains("chime")) chime = info->documentID();
        ASSERT_FALSE(chime.isEmpty());
        QVEEditorViewController editor(QVEEditorViewController::ChildViews{}, nullptr);
        editor.setUndoManager(std::make_shared<foundation::UndoManager>());
        editor.setProject(document);
        const QFNModelRef scene = editor.model();
        ASSERT_TRUE(scene);
        const QFNModelRef tree = scene->modelNamed("Tree");
        ASSERT_TRUE(tree);

        // What the canvas makes of a Tap tile dropped on the tree, then "Play More"
        // and a sound chosen in the effect's row.
        const QFNEventRuleRef rule = QVEEventRuleEditing::ruleForTypeDescription("Tap");
        QVEEventRuleEditing::setTriggerID(*rule, tree->documentID());
        editor.addNewEventRule(rule);
        ASSERT_TRUE(scene->eventRules().contains(rule));
        editor.editorChildViewUpdatedValue(nullptr, true, "addAction", rule);
        QVariantList effects = QVEEventRuleEditing::valueForKey(*rule, "actions").toList();
        ASSERT_EQ(effects.size(), 1);
        auto effect = foundation::unboxObjectAs<QVEEventActionDescription>(effects.first());
        effect->setType(QVEActionType::soundEffect);
        effect->setTargetID(chime);
        editor.editorChildViewUpdatedValue(nullptr, effects, "actions", rule);
        ASSERT_FALSE(document->writeSafelyToURL(QUrl::fromLocalFile(package)));
    }

    // Read back from disk, exported and built.
    const auto saved = openProject(package);
    const QString build = exportAndBuild(*saved, prefix, scratch.path());
    ASSERT_FALSE(build.isEmpty());

    // The same run with and without a tap on the tree's crown at 4 s.
    const auto [quiet, rate] = play(build, scratch.path(), "untapped", 70);
    const auto [tapped, tappedRate] = play(build, scratch.path(), "tapped", 70, {"--tap", "150,380@4"});
    ASSERT_EQ(rate, tappedRate);
    ASSERT_GT(quiet.size(), size_t(rate) * 2 * 6);
    EXPECT_LT(difference(quiet, tapped, rate, 0, 3.9), 1e-4) << "the same run until the tap";
    EXPECT_GT(difference(quiet, tapped, rate, 4, 6), 0.005) << "the chime after it";
}

} // namespace
