#pragma once

// Catches the problems told while it lives (tests); starts with every subject forgotten.

#include <platform/foundation/problems.h>

#include <QList>
#include <QStringList>

#include <memory>

namespace testsupport {

class ProblemCapture {
public:
    ProblemCapture();
    ~ProblemCapture();
    ProblemCapture(const ProblemCapture&) = delete;
    ProblemCapture& operator=(const ProblemCapture&) = delete;

    QList<foundation::Problem> problems() const { return list_->problems(); }
    QStringList texts() const;
    // How many told texts contain the fragment.
    qsizetype count(const QString& fragment) const;

private:
    std::shared_ptr<foundation::ProblemList> list_;
};

} // namespace testsupport
