// Fuzz target for scene and linked-object documents: any input must give a model or an
// error, never a crash, a hang or runaway memory. A model that reads is written again,
// and that archive must read back and write the very same bytes: a difference is a
// field written one way and read another, which a save and reopen would change.

#include <platform/foundation/archiver.h>
#include <platform/foundation/problems.h>
#include <library/model/QFNDocument.h>
#include <library/model/QFNModelClasses.h>

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace {

QByteArray written(const QFNModelRef& model, const char* what) {
    foundation::Error error;
    const QByteArray bytes = foundation::KeyedArchiver::archivedDataWithRootObject(
        std::static_pointer_cast<foundation::Object>(model), &error);
    // A model that was read but cannot be saved would cost its author the save.
    if (bytes.isEmpty()) qFatal("%s model cannot be written: %s", what, qPrintable(error.toString()));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::once_flag once;
    std::call_once(once, [] {
        QFNRegisterModelClasses();
        QFNSceneDocument::registerLegacyClassNames();
        // Damaged input is named as a problem; thousands of runs need not print each.
        foundation::Problems::setWritesToStandardError(false);
    });
    // Problems are told once per subject: what runs told are forgotten, so memory stays flat.
    foundation::Problems::forgetAll();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QFNModelRef model = QFNDocument::readModelFromData(bytes, QStringLiteral("fuzz input"));
    if (!model) return 0;
    const QByteArray first = written(model, "a read");
    foundation::Error error;
    const QFNModelRef again = QFNDocument::readModelFromData(first, QStringLiteral("fuzz rewrite"), &error);
    if (!again) qFatal("a written model does not read back: %s", qPrintable(error.toString()));
    if (written(again, "a reread") != first) qFatal("a written model reads back as another model");
    return 0;
}
