// bench-deps: Quillon::editor_project
// Saving the sample project, with a long piece of music added, to a new place (the package
// written there whole: the story settings, then every store's folder copied, each file and
// folder synced to disk) against the bare copy of the same package with the standard
// library's recursive copy followed by the same durable writes: every file and every folder
// of the copy synced. The floor leaves out encoding the story settings (a few kilobytes,
// copied as they stand) and the transaction's staging and rename into place.
// Target: at most 1.5 times the bare copy. Minimums over repetitions, ours and the floor
// alternately, each into a fresh folder; the two folders are compared first.

#include "folders.h"
#include "gui_main.h"

#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/project/QVEProjectFiles.h>
#include <library/desktop/QFNDesktopLibrary.h>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fcntl.h>
#include <tests/support/openproject.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

namespace {

using namespace benchfolders;

void sync(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void bareCopy(const QString& from, const QString& to) {
    const std::filesystem::path target = QFile::encodeName(to).toStdString();
    std::filesystem::copy(QFile::encodeName(from).toStdString(), target,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_symlinks);
    // A save is durable: so is the floor's copy.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(target))
        sync(entry.path(), entry.is_directory() ? O_DIRECTORY : 0);
    sync(target, O_DIRECTORY);
    sync(target.parent_path(), O_DIRECTORY);
}

void BM_SaveAsOverBareCopy(benchmark::State& state) {
    QFNDesktopLibrary::install();
    QFNRegisterRuntimeClasses();
    QTemporaryDir scratch;
    const QString package = scratch.filePath("Sample.pmp");
    if (QVECopyFolder(QStringLiteral(QUILLON_SAMPLE_PROJECT), package)) {
        state.SkipWithError("no sample project");
        return;
    }
    // Five minutes of 16-bit stereo sound at 44.1 kHz, as a project keeps its music.
    const QString music = package + "/Assets/Music/" +
                          QDir(package + "/Assets/Music").entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
    QFile big(music + "/Long.wav");
    if (!big.open(QIODevice::WriteOnly)) {
        state.SkipWithError("the music cannot be written");
        return;
    }
    QByteArray second(44100 * 4, '\0');
    for (qsizetype i = 0; i < second.size(); ++i) second[i] = char(i * 7 % 251);
    for (int s = 0; s < 300; ++s) big.write(second);
    big.close();

    const auto document = openProject(package);
    int run = 0;
    auto fresh = [&] { return scratch.filePath(QStringLiteral("copy-%1.pmp").arg(++run)); };
    // Saved once so the package holds what a save writes; both then copy that package.
    const QString source = fresh();
    if (document->writeSafelyToURL(QUrl::fromLocalFile(source))) {
        state.SkipWithError("the project cannot be saved");
        return;
    }
    const QString first = fresh(), bare = fresh();
    document->writeSafelyToURL(QUrl::fromLocalFile(first));
    bareCopy(first, bare);
    if (!sameFiles(first, bare)) {
        state.SkipWithError("the floor does not write the same package");
        return;
    }

    Least ours, floor;
    for (auto _ : state) {
        const QString from = QDir::cleanPath(document->projectURL().toLocalFile());
        const QString a = fresh(), b = fresh();
        ours.keep([&] { document->writeSafelyToURL(QUrl::fromLocalFile(a)); });
        floor.keep([&] { bareCopy(from, b); });
        QDir(from).removeRecursively();
        QDir(b).removeRecursively();
    }
    state.counters["save_as_ms"] = ours.ms;
    state.counters["bare_ms"] = floor.ms;
    state.counters["ratio"] = ours.ms / floor.ms;
    state.counters["megabytes"] = double(QFileInfo(music + "/Long.wav").size()) / 1e6;
}
BENCHMARK(BM_SaveAsOverBareCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

} // namespace

int main(int argc, char** argv) { return benchmain::runGuiBenchmarks(argc, argv); }
