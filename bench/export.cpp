// bench-deps: Quillon::editor_export PkgConfig::BENCH_AV
// Exporting the sample project as an app project (the template copied, "ProjectConfig.config",
// image sets, icon set, scene archives, every sound converted to CAF, Info.plist) against the
// bare work of writing the same files: encoding every scene and linked object's archive from
// its model, the story parameters' archive from their object and Info.plist from its value,
// copying the files that exist somewhere already, writing the rest's known bytes (the image
// sets' and icons' listings), and converting the sounds with FFmpeg alone, side by side.
// The floor leaves out gathering the settings into their values (done once, before it runs)
// and the checks of names and references. Neither side flushes a file to disk: an export is
// a new folder that replaces nothing.
// Target: at most 1.5 times the bare work. Minimums over repetitions, ours and the floor
// alternately, each into a fresh folder; the two folders are compared first. Both convert
// the sounds on threads, so each side's process CPU is reported beside its wall time.

#include "folders.h"
#include "gui_main.h"

#include <platform/foundation/archiver.h>
#include <platform/foundation/mainqueue.h>
#include <platform/foundation/propertylist.h>
#include <library/model/QFNStoryParameters.h>
#include <library/runtime/QFNRuntimeClasses.h>
#include <editor/export/QVEAppProjectExport.h>
#include <editor/export/QVEStoryExport.h>
#include <editor/project/QVEDesktopAssetManager.h>
#include <editor/project/QVEProjectDocument.h>
#include <editor/project/QVEProjectFiles.h>
#include <library/desktop/QFNDesktopDocument.h>
#include <library/desktop/QFNDesktopLibrary.h>

#include <tests/support/openproject.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace benchfolders;

const QString kTemplate = QStringLiteral(QUILLON_EDITOR_RESOURCES_DIR "/Pagemill Publish Project");

// Decodes any audio file and writes 44.1 kHz stereo 16-bit CAF, FFmpeg's calls only.
bool bareCaf(const QString& in, const QString& out) {
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(in).constData(), nullptr, nullptr) < 0) return false;
    avformat_find_stream_info(input, nullptr);
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, input->streams[index]->codecpar);
    avcodec_open2(decoder, codec, nullptr);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* swr = nullptr;
    swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, 44100, &decoder->ch_layout, decoder->sample_fmt,
                        decoder->sample_rate, 0, nullptr);
    swr_init(swr);
    AVFormatContext* output = nullptr;
    avformat_alloc_output_context2(&output, nullptr, "caf", QFile::encodeName(out).constData());
    const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    AVCodecContext* encoder = avcodec_alloc_context3(pcm);
    encoder->sample_fmt = AV_SAMPLE_FMT_S16;
    encoder->sample_rate = 44100;
    encoder->ch_layout = stereo;
    encoder->time_base = {1, 44100};
    avcodec_open2(encoder, pcm, nullptr);
    AVStream* stream = avformat_new_stream(output, nullptr);
    avcodec_parameters_from_context(stream->codecpar, encoder);
    stream->time_base = encoder->time_base;
    avio_open(&output->pb, QFile::encodeName(out).constData(), AVIO_FLAG_WRITE);
    if (avformat_write_header(output, nullptr) < 0) return false;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* converted = av_frame_alloc();
    int64_t written = 0;
    auto encode = [&](const AVFrame* f) {
        avcodec_send_frame(encoder, f);
        while (avcodec_receive_packet(encoder, packet) == 0) {
            packet->stream_index = 0;
            av_interleaved_write_frame(output, packet);
        }
    };
    auto resample = [&](const AVFrame* f) {
        const int room = swr_get_out_samples(swr, f ? f->nb_samples : 0);
        if (room <= 0) return;
        av_frame_unref(converted);
        converted->format = AV_SAMPLE_FMT_S16;
        converted->sample_rate = 44100;
        converted->ch_layout = stereo;
        converted->nb_samples = room;
        av_frame_get_buffer(converted, 0);
        converted->nb_samples =
            swr_convert(swr, converted->data, room, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                        f ? f->nb_samples : 0);
        converted->pts = written;
        written += converted->nb_samples;
        if (converted->nb_samples > 0) encode(converted);
    };
    auto drain = [&] {
        while (avcodec_receive_frame(decoder, frame) == 0) resample(frame);
    };
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == index) avcodec_send_packet(decoder, packet);
        av_packet_unref(packet);
        drain();
    }
    avcodec_send_packet(decoder, nullptr);
    drain();
    resample(nullptr);
    encode(nullptr);
    const bool ok = av_write_trailer(output) >= 0;
    avio_closep(&output->pb);
    av_frame_free(&converted);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&encoder);
    avformat_free_context(output);
    swr_free(&swr);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
    return ok;
}

// The floor's plan, read off one export: every file copied from where its bytes are
// already (the template, the project), written from its known bytes, or converted.
struct Plan {
    QList<std::pair<QString, QString>> copies; // from, to (relative)
    QList<std::pair<QString, QByteArray>> writes;
    QList<std::pair<QFNModelRef, QString>> archives;                              // model, to
    QList<std::pair<foundation::ObjectRef, QString>> objects;                     // root object, to
    QList<std::tuple<QVariant, foundation::PropertyList::Format, QString>> lists; // value, format, to
    QList<std::pair<QString, QString>> sounds;                                    // from, to
    QStringList folders;

    Plan(const QString& exported, const QString& package, QVEProjectDocument& document) {
        const QVEDesktopAssetManager& manager = *document.assetManager();
        QHash<QByteArray, QString> known;
        for (const QString& root : {kTemplate, package})
            for (const QString& file : filesBelow(root)) known.insert(digest(root + "/" + file), root + "/" + file);
        QHash<QString, QString> soundSources;
        for (const auto& store : {manager.musicManager(), manager.soundEffectManager(), manager.dialogueManager()})
            for (const auto& info : store->assetInfos()) {
                QUrl url = store->assetURLForID(info->documentID());
                if (url.isEmpty()) url = store->assetURLForID(info->documentID(), QStringLiteral("caf"));
                soundSources.insert(info->documentID(), url.toLocalFile());
            }
        QHash<QString, QFNModelRef> models;
        for (const QFNModelRef& model :
             manager.scenesManager()->allModels() + manager.linkedObjectsManager()->allModels())
            models.insert(model->documentID() + ".aro", model);
        QDirIterator dirs(exported, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (dirs.hasNext()) folders << QDir(exported).relativeFilePath(dirs.next());
        folders.sort(); // parents first
        for (const QString& file : filesBelow(exported)) {
            const QString path = exported + "/" + file;
            if (file.endsWith(".caf")) {
                sounds.append({soundSources.value(QFileInfo(file).completeBaseName()), file});
            } else if (const QFNModelRef model = models.value(QFileInfo(file).fileName())) {
                archives.append({model, file});
            } else if (QFileInfo(file).fileName() == QVEStoryExport::ProjectConfigFileName) {
                objects.append({QVEStoryExport::mobileProjectParameters(document), file});
            } else if (file.endsWith(".plist")) {
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                const QByteArray bytes = f.readAll();
                lists.append({foundation::PropertyList::read(bytes),
                              bytes.startsWith("bplist") ? foundation::PropertyList::Format::Binary
                                                         : foundation::PropertyList::Format::Xml,
                              file});
            } else if (const QString from = known.value(digest(path)); !from.isEmpty()) {
                copies.append({from, file});
            } else {
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                writes.append({file, f.readAll()});
            }
        }
    }

    void run(const QString& to) const {
        QDir().mkdir(to);
        for (const QString& folder : folders) QDir().mkdir(to + "/" + folder);
        std::error_code failure;
        for (const auto& [from, file] : copies)
            std::filesystem::copy_file(from.toStdString(), (to + "/" + file).toStdString(), failure);
        const auto write = [&](const QString& file, const QByteArray& bytes) {
            QFile f(to + "/" + file);
            if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        };
        for (const auto& [file, bytes] : writes) write(file, bytes);
        for (const auto& [model, file] : archives) {
            QFNDesktopDocument document;
            document.setModel(model);
            write(file, document.dataOfType(QString()));
        }
        for (const auto& [object, file] : objects)
            write(file, foundation::KeyedArchiver::archivedDataWithRootObject(object));
        for (const auto& [value, format, file] : lists) write(file, foundation::PropertyList::write(value, format));
        std::vector<std::thread> threads;
        for (const auto& [from, file] : sounds)
            threads.emplace_back([&, from, file] { bareCaf(from, to + "/" + file); });
        for (auto& t : threads) t.join();
    }
};

// Each side encodes its CAF files with its own converter: the same size is enough.
bool isCaf(const QString& file) { return file.endsWith(".caf"); }

void BM_ExportSampleProjectOverBare(benchmark::State& state) {
    // As the editor starts.
    QFNDesktopLibrary::install();
    QFNRegisterRuntimeClasses();
    QTemporaryDir scratch;
    const QString package = scratch.filePath("Sample.pmp");
    if (QVECopyFolder(QStringLiteral(QUILLON_SAMPLE_PROJECT), package)) {
        state.SkipWithError("no sample project");
        return;
    }
    const auto document = openProject(package);
    int run = 0;
    auto fresh = [&] { return scratch.filePath(QStringLiteral("out-%1").arg(++run)); };
    const QString first = fresh();
    foundation::Error error;
    if (!QVEAppProjectExport::exportToFolder(*document, kTemplate, QUrl::fromLocalFile(first), {}, &error)) {
        state.SkipWithError(error.toString().toStdString().c_str());
        return;
    }
    const Plan plan(first, package, *document);
    const QString bare = fresh();
    plan.run(bare);
    if (!sameFiles(first, bare, isCaf) || plan.sounds.isEmpty() || plan.archives.isEmpty() || plan.lists.isEmpty() ||
        plan.objects.isEmpty() || document->assetManager()->scenesManager()->allModels().isEmpty()) {
        state.SkipWithError("the floor does not write the same export");
        return;
    }

    Least ours, floor;
    for (auto _ : state) {
        const QString a = fresh(), b = fresh();
        ours.keep([&] { QVEAppProjectExport::exportToFolder(*document, kTemplate, QUrl::fromLocalFile(a), {}); });
        floor.keep([&] { plan.run(b); });
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
    }
    state.counters["export_ms"] = ours.ms;
    state.counters["bare_ms"] = floor.ms;
    state.counters["ratio"] = ours.ms / floor.ms;
    state.counters["export_cpu_ms"] = ours.cpu;
    state.counters["bare_cpu_ms"] = floor.cpu;
    state.counters["cpu_ratio"] = ours.cpu / floor.cpu;
    state.counters["files"] = double(filesBelow(first).size());
    state.counters["sounds"] = double(plan.sounds.size());
    state.counters["archives"] = double(plan.archives.size());
}
BENCHMARK(BM_ExportSampleProjectOverBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(25);

} // namespace

// bench_export --export-to FOLDER: only exports the sample project there (to compare two builds' exports).
int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--export-to") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QFNDesktopLibrary::install();
        QFNRegisterRuntimeClasses();
        QTemporaryDir scratch;
        const QString package = scratch.filePath("Sample.pmp");
        foundation::Error error;
        if (QVECopyFolder(QStringLiteral(QUILLON_SAMPLE_PROJECT), package))
            error = foundation::Error(QString(), 1, QStringLiteral("no sample project"));
        const auto document = error ? nullptr : openProject(package);
        if (document)
            QVEAppProjectExport::exportToFolder(*document, kTemplate,
                                                QUrl::fromLocalFile(QFileInfo(argv[2]).absoluteFilePath()), {}, &error);
        std::printf("%s\n", error ? qPrintable(error.toString()) : "exported");
        return error ? 1 : 0;
    }
    return benchmain::runGuiBenchmarks(argc, argv);
}
