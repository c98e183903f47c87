// "Tap the tree, play the chime", made through the editor's own operations in the
// sample project, saved, exported and built: in the exported app a tap on the tree
// starts that sound, and nothing else in the run changes.

#include <platform/foundation/undomanager.h>
#include <library/runtime/QFNEvent.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/export/QVEAppProjectExport.h>
#include <editor/hub/QVEEditorViewController.h>
#include <editor/interaction/QVEEventRuleEditing.h>
#include <editor/project/QVEProjectFiles.h>
#include <library/desktop/QFNDesktopLibrary.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <tests/support/openproject.h>
#include <tests/support/programrun.h>

#include <cmath>

namespace {

using namespace programrun;

// The interleaved samples of the player's 16-bit WAV, and its rate.
std::vector<qint16> samplesOf(const QString& path, int* rate) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 44 || !bytes.startsWith("RIFF")) return {};
    *rate = *reinterpret_cast<const qint32*>(bytes.constData() + 24);
    std::vector<qint16> samples(size_t(bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.constData() + 44, samples.size() * 2);
    return samples;
}

// How loud b differs from a over [from, to) seconds (root mean square, full scale 1).
double difference(const std::vector<qint16>& a, const std::vector<qint16>& b, int rate, double from, double to) {
    const size_t begin = size_t(from * rate) * 2, end = std::min({size_t(to * rate) * 2, a.size(), b.size()});
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += std::pow((b[i] - a[i]) / 32768.0, 2);
    return end > begin ? std::sqrt(sum / double(end - begin)) : 0;
}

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
    const QString exported = scratch.filePath("Exported"), build = scratch.filePath("build");
    const QString resources = prefix + "/share/pagemill";
    const auto editorResources = QVEAppProjectExport::EditorResources::forResourcesFolder(resources);
    foundation::Error error;
    ASSERT_TRUE(QVEAppProjectExport::exportToFolder(
        *saved, editorResources.templateFolder, QUrl::fromLocalFile(exported), editorResources.imagesFolder, &error))
        << error.toString().toStdString();
    const ProgramRun compile = buildAppProject(exported, build, prefix);
    ASSERT_TRUE(compile.ok) << compile.output.toStdString();

    // The same run with and without a tap on the tree's crown at 4 s.
    const auto play = [&](const QString& name, const QStringList& extra) {
        const ProgramRun run = programrun::run(build + "/quillon-player",
                                               QStringList{build + "/Story", "--frames", "70", "--fps", "10", "--size",
                                                           "1024x768", "--audio-out", scratch.filePath(name + ".wav"),
                                                           "--out", scratch.filePath(name)} +
                                                   extra,
                                               headlessEnvironment());
        EXPECT_TRUE(run.ok) << run.output.toStdString();
        int rate = 0;
        std::vector<qint16> samples = samplesOf(scratch.filePath(name + ".wav"), &rate);
        EXPECT_GT(rate, 0);
        return std::make_pair(samples, rate);
    };
    const auto [quiet, rate] = play("untapped", {});
    const auto [tapped, tappedRate] = play("tapped", {"--tap", "150,380@4"});
    ASSERT_EQ(rate, tappedRate);
    ASSERT_GT(quiet.size(), size_t(rate) * 2 * 6);
    EXPECT_LT(difference(quiet, tapped, rate, 0, 3.9), 1e-4) << "the same run until the tap";
    EXPECT_GT(difference(quiet, tapped, rate, 4, 6), 0.005) << "the chime after it";
}

} // namespace
