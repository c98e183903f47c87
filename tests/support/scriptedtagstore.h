#pragma once

// A tag store for tests: tags are present or absent as the test says, and installs run
// until the test finishes them.

#include <platform/foundation/tagstore.h>

#include <QHash>
#include <QSet>

#include <memory>

namespace testsupport {

class ScriptedTagRequest;

class ScriptedTagStore : public foundation::TagStore, public std::enable_shared_from_this<ScriptedTagStore> {
public:
    foundation::TagRequestRef requestForTag(const QString& tag) override;

    void setPresent(const QString& tag, bool present);
    bool isPresent(const QString& tag) const { return present_.contains(tag); }
    // Moves the running install of the tag to fraction (progress on the next turn).
    void reportProgress(const QString& tag, double fraction);
    // Ends the running install of the tag: success makes it present.
    void finishInstall(const QString& tag, const foundation::Error& error = foundation::Error());
    bool isInstalling(const QString& tag) const;

private:
    friend class ScriptedTagRequest;
    QSet<QString> present_;
    QHash<QString, std::weak_ptr<ScriptedTagRequest>> installing_;
};

} // namespace testsupport
