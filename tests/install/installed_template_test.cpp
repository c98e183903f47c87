// The installed story library is all an exported app needs: `cmake --install` into a
// temporary prefix, the app template copied out of the tree and built against that
// prefix alone (no source folder on its command lines), and the program it makes plays
// the sample story headless from a bundle that carries the installed resource bundles.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <tests/support/programrun.h>

namespace {

// Both paths come in as compile definitions. The source path locates the template and is also the
// text that must not turn up in the app's compile commands.
const QString kSourceDir = QStringLiteral(QUILLON_SOURCE_DIR);
const QString kStory = QStringLiteral(QUILLON_SAMPLE_STORY_DIR);
// Handed to the player as its frame count and then demanded as the exact number of pictures
// written.
constexpr int kFrames = 45;

using namespace programrun;

// Installs the library once for the whole suite. The tests share the scratch directory and the
// prefix inside it, so they should only read the prefix; whatever a test makes goes beside it
// under scratch_.
class InstalledLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch_ = new QTemporaryDir;
        ASSERT_TRUE(scratch_->isValid());
        prefix_ = scratch_->filePath("prefix");
        const ProgramRun install = installBuild(prefix_);
        ASSERT_TRUE(install.ok) << install.output.toStdString();
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir also removes the prefix, the template build, the bundle and
        // the frames from disk.
        delete scratch_;
        scratch_ = nullptr;
    }

    static inline QTemporaryDir* scratch_ = nullptr;
    static inline QString prefix_;
};

TEST_F(InstalledLibrary, HoldsThePublicHeadersInTheSourceRootFormAndNoEditorOrPrivateOnes) {
    const QString include = prefix_ + "/include/quillon";
    // The API's headers and what they include; nothing of the story's inner workings.
    for (const char* header :
         {"player/app/QFNApp.h", "player/app/QFNHost.h", "platform/ui/window.h", "platform/foundation/export.h"})
        EXPECT_TRUE(QFileInfo::exists(include + "/" + header)) << header;
    for (const char* absent : {"platform/appkit", "library/desktop", "library/runtime", "player/page"})
        EXPECT_FALSE(QFileInfo::exists(include + "/" + absent)) << absent;
    // An empty include folder would pass this loop, but the required headers checked above rule
    // that out.
    QDirIterator it(include, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString header = it.next();
        EXPECT_TRUE(header.endsWith(".h") && !header.endsWith("_p.h")) << header.toStdString();
    }
    const QString resources = prefix_ + "/share/QuillonFabuloniOS";
    EXPECT_TRUE(QFileInfo::exists(resources + "/BaseResources-iOS.bundle/loading-mask.png"));
    EXPECT_TRUE(QFileInfo::exists(resources + "/QFNResources-iOS.bundle/prompt-indicator.png"));
    EXPECT_FALSE(QDir(resources + "/QFNResources-iOS.bundle").entryList({"*.otf"}).isEmpty());
}

TEST_F(InstalledLibrary, ExportsOnlyWhatAHostAppCalls) {
    QString library;
    // The pattern asks for something after ".so.", so a plain .so link is not picked up. The first
    // match is enough.
    QDirIterator it(prefix_, {"libQuillonFabuloniOS.so.*"}, QDir::Files, QDirIterator::Subdirectories);
    if (it.hasNext()) library = it.next();
    ASSERT_FALSE(library.isEmpty());
    const ProgramRun symbols = run("nm", {"-D", "--defined-only", "-C", library});
    ASSERT_TRUE(symbols.ok) << symbols.output.toStdString();
    QStringList api, other;
    // After the command line, "<address> <type> <name>" lines.
    for (const QString& line : symbols.output.split('\n', Qt::SkipEmptyParts).mid(1)) {
        // Takes everything from the third field on, because demangled names hold spaces: "0000 V
        // vtable for QFNApp" gives "vtable for QFNApp".
        const QString name = line.section(' ', 2);
        if (line.section(' ', 1, 1) == "A" || name == "_init" || name == "_fini") continue; // the linker's own
        // Members are matched by prefix. The " for QFNApp" and " for QFNHost" forms let through
        // what the compiler emits per class, such as vtables and typeinfo. Of ui::Window only the
        // destructor may appear.
        const bool exported = name.startsWith("QFNApp::") || name.startsWith("QFNHost::") ||
                              name.startsWith("ui::Window::~Window") || name.contains(" for QFNApp") ||
                              name.contains(" for QFNHost");
        (exported ? api : other) << name;
    }
    // Printing the strays on failure names each symbol that has to be hidden or added to the
    // allowed forms.
    EXPECT_TRUE(other.isEmpty()) << other.join('\n').toStdString();
    // Without this, a library that exports nothing at all would pass the check above.
    for (const char* entry : {"QFNHost::exec()", "QFNApp::appWindowWithFrame(QRectF const&)",
                              "QFNApp::updateWithContentsOfConfig(QString const&)"})
        EXPECT_TRUE(api.contains(entry)) << entry;
}

TEST_F(InstalledLibrary, TheAppTemplateBuildsAgainstItAloneAndPlaysTheSampleStory) {
    // Building from a copy means a relative path in the template cannot quietly reach the source
    // tree.
    const QString source = scratch_->filePath("template"), build = scratch_->filePath("template-build");
    ASSERT_TRUE(copyTree(kSourceDir + "/resources/app-template", source));
    // The extra flag makes CMake write compile_commands.json, which the checks below read.
    const ProgramRun compile = buildAppProject(source, build, prefix_, {"-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"});
    ASSERT_TRUE(compile.ok) << compile.output.toStdString();
    QFile commands(build + "/compile_commands.json");
    ASSERT_TRUE(commands.open(QIODevice::ReadOnly));
    const QByteArray commandLines = commands.readAll();
    // Shows that the file really holds the compile commands, so that not finding the source folder
    // in it means something.
    EXPECT_TRUE(commandLines.contains(QFile::encodeName(prefix_ + "/include/quillon")));
    EXPECT_FALSE(commandLines.contains(QFile::encodeName(kSourceDir))) << commandLines.toStdString();

    // An exported bundle: the story's own files and the installed resource bundles, no host manifest.
    const QString bundle = scratch_->filePath("bundle");
    ASSERT_TRUE(copyTree(kStory, bundle));
    for (const char* name : {"BaseResources-iOS.bundle", "QFNResources-iOS.bundle"}) {
        // The story's own copies go first, so each resource the player finds in these two bundles
        // comes from the installed prefix.
        ASSERT_TRUE(QDir(bundle + "/" + name).removeRecursively());
        ASSERT_TRUE(copyTree(prefix_ + "/share/QuillonFabuloniOS/" + name, bundle + "/" + name));
    }
    // QFile::remove fails on a missing file, so this also requires the sample story to carry a
    // manifest; the player must then manage without it.
    ASSERT_TRUE(QFile::remove(bundle + "/SampleStory.json"));

    const QString frames = scratch_->filePath("frames");
    const QProcessEnvironment env = headlessEnvironment();
    const ProgramRun play =
        run(build + "/quillon-player", {bundle, "--frames", QString::number(kFrames), "--out", frames}, env);
    ASSERT_TRUE(play.ok) << play.output.toStdString();
    const QStringList written = QDir(frames).entryList({"frame-*.png"}, QDir::Files, QDir::Name);
    // Has to be fatal: last() below may not be called on an empty list.
    ASSERT_EQ(written.size(), kFrames);
    // The last frame shows the page, not a cleared surface.
    const QImage last(frames + "/" + written.last());
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(last.size(), QSize(1024, 768));
    // One pixel in 16 each way gives 64 x 48 = 3072 samples. A surface cleared to one colour would
    // yield a single entry, far from the more than 20 asked for.
    QSet<QRgb> colours;
    for (int y = 0; y < last.height(); y += 16)
        for (int x = 0; x < last.width(); x += 16) colours.insert(last.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
}

} // namespace
