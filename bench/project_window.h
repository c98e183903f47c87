#pragma once

// What the benchmarks of the editor's project window share: a project opened in the window
// the program makes for it, as an author past the first run sees it (no coach marks over it).

#include <editor/app/QVEAppDelegate.h>
#include <editor/app/QVEDocumentController.h>
#include <editor/app/QVEWindowController.h>
#include <editor/onboarding/QVETutorial.h>

#include <QUrl>

namespace benchwindow {

// The project at package opened through the program's delegate; null when it does not open.
inline QVEWindowController* openProjectWindow(QVEAppDelegate& delegate, const QString& package) {
    for (const QString& tour : QVETutorial::allTutorials()) QVETutorial::markTutorialShownFor(tour);
    delegate.applicationDidFinishLaunching();
    delegate.documentController()->openDocumentWithContentsOfURL(QUrl::fromLocalFile(package), true);
    const auto documents = delegate.documentController()->documents();
    if (documents.isEmpty()) return nullptr;
    return delegate.documentController()->windowControllerForDocument(documents.last());
}

} // namespace benchwindow
