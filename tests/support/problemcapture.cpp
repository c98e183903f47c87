/*
 * Keeps a shared problem list registered as a sink for its own lifetime and answers queries from
 * what that list collected.
 */
#include <tests/support/problemcapture.h>

namespace testsupport {

using namespace foundation;

ProblemCapture::ProblemCapture() : list_(std::make_shared<ProblemList>()) {
    Problems::forgetAll();
    Problems::addSink(list_);
}

ProblemCapture::~ProblemCapture() { Problems::removeSink(list_.get()); }

QStringList ProblemCapture::texts() const {
    QStringList texts;
    for (const Problem& p : problems()) texts.append(p.text);
    return texts;
}

// Case-sensitive substring match; a text counts once however often it contains the fragment.
qsizetype ProblemCapture::count(const QString& fragment) const { return texts().filter(fragment).size(); }

} // namespace testsupport
