// bench-deps: Quillon::foundation
// Keyed archives: our full decode and encode of a large archive (about 20,000 objects:
// arrays of dictionaries of strings, numbers and boxed points) beside libplist alone on
// the same bytes and tree. Targets: decode at most 2x the bare parse, encode at most 2x
// the bare binary write.

#include <platform/foundation/archiver.h>

#include <benchmark/benchmark.h>

#include <QPointF>

#include <plist/plist.h>

namespace {

QVariant largeTree() {
    QVariantList groups;
    for (int g = 0; g < 40; ++g) {
        QVariantList items;
        for (int i = 0; i < 100; ++i) {
            const int n = g * 100 + i;
            items.append(QVariantMap{
                {"name", QStringLiteral("item %1").arg(n)},
                {"kind", QStringLiteral("kind %1").arg(n % 7)},
                {"index", n},
                {"weight", n * 0.25},
                {"position", QPointF(n * 1.5, -n)},
            });
        }
        groups.append(items);
    }
    return groups;
}

const QVariant& tree() {
    static const QVariant t = largeTree();
    return t;
}

const QByteArray& archive() {
    static const QByteArray a = foundation::KeyedArchiver::archivedDataWithRootObject(tree());
    return a;
}

void BM_DecodeArchive(benchmark::State& state) {
    const QByteArray& data = archive();
    for (auto _ : state) {
        foundation::Error error;
        QVariant root = foundation::KeyedUnarchiver::unarchivedObjectOfClasses({}, data, &error);
        if (error) state.SkipWithError(qPrintable(error.toString()));
        benchmark::DoNotOptimize(root);
    }
    plist_t parsed = nullptr;
    plist_from_bin(data.constData(), uint32_t(data.size()), &parsed);
    state.counters["objects"] = plist_array_get_size(plist_dict_get_item(parsed, "$objects"));
    state.counters["bytes"] = double(data.size());
    plist_free(parsed);
}
BENCHMARK(BM_DecodeArchive)->Unit(benchmark::kMillisecond);

// libplist alone: parse the same bytes into its tree (and free it again).
void BM_ParseBareLibplist(benchmark::State& state) {
    const QByteArray& data = archive();
    for (auto _ : state) {
        plist_t root = nullptr;
        plist_from_bin(data.constData(), uint32_t(data.size()), &root);
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
}
BENCHMARK(BM_ParseBareLibplist)->Unit(benchmark::kMillisecond);

void BM_EncodeArchive(benchmark::State& state) {
    const QVariant& root = tree();
    for (auto _ : state) {
        QByteArray data = foundation::KeyedArchiver::archivedDataWithRootObject(root);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_EncodeArchive)->Unit(benchmark::kMillisecond);

// libplist alone: write the archive's own tree as a binary property list.
void BM_WriteBareLibplist(benchmark::State& state) {
    plist_t parsed = nullptr;
    plist_from_bin(archive().constData(), uint32_t(archive().size()), &parsed);
    for (auto _ : state) {
        char* out = nullptr;
        uint32_t len = 0;
        plist_to_bin(parsed, &out, &len);
        benchmark::DoNotOptimize(out);
        plist_to_bin_free(out);
    }
    plist_free(parsed);
}
BENCHMARK(BM_WriteBareLibplist)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
