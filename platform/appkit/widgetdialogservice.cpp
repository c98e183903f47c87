/*
 * Turns alert and panel descriptions into message boxes and file dialogs, and what the user did
 * back into plain responses. The blocking calls build a dialog without a parent, run exec() and
 * delete it; the begin calls open it on the window's top-level widget and answer from its finished
 * signal. Both read the result through the same helpers, while the dialog still exists. Begun
 * alerts also stay listed in sheets_ until they finish, so withdrawSheets can take them down;
 * panels are not listed.
 */
#include <platform/appkit/widgetdialogservice.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>

#include <algorithm>

namespace appkit {

using foundation::Alert;
using foundation::AlertResponse;
using foundation::FilePanel;
using foundation::PanelResponse;

namespace {

// Null, or an object that is not a widget, gives null; the begin functions then open a dialog
// without a parent that blocks the whole application.
QWidget* windowOf(QObject* window) {
    auto* widget = qobject_cast<QWidget*>(window);
    return widget ? widget->window() : nullptr;
}

QMessageBox::Icon iconFor(Alert::Style style) {
    switch (style) {
    case Alert::Style::Informational:
        return QMessageBox::Information;
    case Alert::Style::Critical:
        return QMessageBox::Critical;
    case Alert::Style::Warning:
        break;
    }
    return QMessageBox::Warning;
}

// The box, its buttons in the alert's order, and its check box.
struct Box {
    // Nothing here is owned: the box owns its buttons and check box, so copies of this struct stay
    // usable until the box is deleted.
    QMessageBox* box = nullptr;
    QList<QAbstractButton*> buttons;
    QCheckBox* suppression = nullptr;

    // Codes follow the alert's order, not the box's layout: with two buttons the second gives
    // AlertFirstButtonReturn + 1, and no button gives + 2.
    AlertResponse response() const {
        AlertResponse r;
        const qsizetype index = buttons.indexOf(box->clickedButton());
        // Closed without a button: a code that no button has.
        r.code = foundation::AlertFirstButtonReturn + int(index < 0 ? buttons.size() : index);
        r.suppressed = suppression && suppression->isChecked();
        return r;
    }
};

Box makeBox(const Alert& alert, QWidget* parent) {
    Box b;
    b.box = new QMessageBox(parent);
    b.box->setIcon(iconFor(alert.style));
    b.box->setText(alert.messageText);
    b.box->setInformativeText(alert.informativeText);
    const QStringList titles = alert.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : alert.buttons;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // The first button accepts whatever its title. For Save, Cancel, Discard the roles are
        // accept, reject and action; Save is the default and Cancel answers Escape.
        const bool cancel = titles.at(i) == QStringLiteral("Cancel");
        const auto role =
            i == 0 ? QMessageBox::AcceptRole : (cancel ? QMessageBox::RejectRole : QMessageBox::ActionRole);
        QPushButton* button = b.box->addButton(titles.at(i), role);
        b.buttons << button;
        if (i == 0) b.box->setDefaultButton(button);
        if (cancel) b.box->setEscapeButton(button);
    }
    if (alert.showsSuppressionButton) {
        b.suppression = new QCheckBox(alert.effectiveSuppressionTitle());
        b.suppression->setChecked(alert.suppressionButtonChecked);
        b.box->setCheckBox(b.suppression);
    }
    return b;
}

// Hides what the panel's name filter refuses; folders stay so the author can move about.
class PanelFilter : public QSortFilterProxyModel {
public:
    // Keeps its own copy of the panel, since a begun dialog goes on filtering after the caller's
    // reference may be gone.
    explicit PanelFilter(FilePanel panel, QObject* parent) : QSortFilterProxyModel(parent), panel_(std::move(panel)) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files) return true;
        const QModelIndex index = files->index(row, 0, parent);
        if (files->isDir(index)) return true;
        return panel_.allows(files->filePath(index));
    }

private:
    FilePanel panel_;
};

// A save panel takes the typed name as it stands: the file dialog's own reading splits
// names with double quotes into several and walks into a folder of the typed name
// (so a second export would land inside the first). Whoever asked decides what to do
// with a name that is taken.
class SaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    QUrl chosen() const { return chosen_; }

    void accept() override {
        // Found by the name Qt gives the field in its own widget dialog. If it is not found, typed
        // stays empty and the base class decides.
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        // An empty name, or one ending in a separator, goes where the dialog says.
        if (acceptMode() != AcceptSave || typed.trimmed().isEmpty() || typed.endsWith(QLatin1Char('/'))) {
            QFileDialog::accept();
            return;
        }
        QString path = QDir(directory().absolutePath()).absoluteFilePath(typed);
        // With the default suffix pdf, report becomes report.pdf; report.v2 already has a suffix,
        // and an existing file named report keeps its name.
        if (!defaultSuffix().isEmpty() && QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path))
            path += QLatin1Char('.') + defaultSuffix();
        chosen_ = QUrl::fromLocalFile(QDir::cleanPath(path));
        // Bypasses QFileDialog::accept(), which would read the field again in its own way and
        // could ask about overwriting.
        QDialog::accept();
    }

private:
    QUrl chosen_;
};

QFileDialog* makeDialog(const FilePanel& panel, QWidget* parent, bool save) {
    QFileDialog* dialog = save ? new SaveDialog(parent) : new QFileDialog(parent);
    // The proxy filter and the lookup of the name field both need Qt's own widgets, which a native
    // dialog does not offer.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowTitle(panel.title);
    if (!panel.prompt.isEmpty()) dialog->setLabelText(QFileDialog::Accept, panel.prompt);
    if (panel.directory.isValid()) dialog->setDirectoryUrl(panel.directory);
    const QStringList extensions = panel.allowedExtensions();
    if (!extensions.isEmpty()) {
        QStringList patterns;
        for (const QString& e : extensions) patterns << QStringLiteral("*.") + e;
        dialog->setNameFilter(patterns.join(QLatin1Char(' ')));
    }
    if (panel.nameFilter) dialog->setProxyModel(new PanelFilter(panel, dialog));
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        if (!panel.nameFieldStringValue.isEmpty()) dialog->selectFile(panel.nameFieldStringValue);
        if (!extensions.isEmpty()) dialog->setDefaultSuffix(extensions.first());
        if (!panel.canCreateDirectories) dialog->setOption(QFileDialog::ReadOnly);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        // A panel that permits both files and folders gets a file mode; multiple selection counts
        // only there.
        if (panel.canChooseDirectories && !panel.canChooseFiles)
            dialog->setFileMode(QFileDialog::Directory);
        else
            dialog->setFileMode(panel.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    return dialog;
}

PanelResponse responseOf(QFileDialog* dialog, const FilePanel& panel, int result, bool save) {
    PanelResponse r;
    if (result != QDialog::Accepted) return r;
    // SaveDialog declares no Q_OBJECT, so qobject_cast could not tell it apart. An empty chosen()
    // means the base class took the name, and its selection is used.
    auto* saving = dynamic_cast<SaveDialog*>(dialog);
    const QList<QUrl> urls =
        saving && !saving->chosen().isEmpty() ? QList<QUrl>{saving->chosen()} : dialog->selectedUrls();
    // Opened files are checked again, since a name can be typed that the filter hides; a save name
    // passes unchecked. Two files picked with one allowed give OK and one url; none allowed gives
    // Cancel.
    for (const QUrl& url : urls)
        if (save || panel.allows(url.toLocalFile())) r.urls << url;
    r.code = r.urls.isEmpty() ? foundation::ModalResponseCancel : foundation::ModalResponseOK;
    return r;
}

void beginPanel(const FilePanel& panel, QObject* window, foundation::DialogService::PanelCompletion completion,
                bool save) {
    QFileDialog* dialog = makeDialog(panel, windowOf(window), save);
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    // The panel is captured by value because the caller's may be gone by then. The dialog is still
    // emitting this signal, so it is deleted later, not here.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, panel, completion, save](int result) {
        const PanelResponse r = responseOf(dialog, panel, result, save);
        dialog->deleteLater();
        if (completion) completion(r);
    });
    dialog->open();
}

PanelResponse runPanel(const FilePanel& panel, bool save) {
    QFileDialog* dialog = makeDialog(panel, nullptr, save);
    const int result = dialog->exec();
    const PanelResponse r = responseOf(dialog, panel, result, save);
    delete dialog;
    return r;
}

} // namespace

AlertResponse WidgetDialogService::runModal(const Alert& alert) {
    Box b = makeBox(alert, nullptr);
    if (dress_) dress_(b.box);
    b.box->exec();
    const AlertResponse r = b.response();
    delete b.box;
    return r;
}

void WidgetDialogService::beginSheet(const Alert& alert, QObject* window, AlertCompletion completion) {
    Box b = makeBox(alert, windowOf(window));
    if (dress_) dress_(b.box);
    b.box->setWindowModality(b.box->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    // Filed under the object as passed, not its top-level widget, so withdrawSheets must be given
    // the same pointer to find the box.
    sheets_->insert(window, b.box);
    // The handler holds the table weakly instead of capturing the service: a box may outlive the
    // service, and the removal is then skipped.
    std::weak_ptr<Sheets> sheets = sheets_;
    QObject::connect(b.box, &QMessageBox::finished, b.box, [sheets, window, b, completion](int) {
        const AlertResponse r = b.response();
        if (auto s = sheets.lock()) s->remove(window, b.box);
        b.box->deleteLater();
        if (completion) completion(r);
    });
    b.box->open();
}

void WidgetDialogService::withdrawSheets(const QObject* window) {
    // The boxes are copied out and their entries dropped before any box is touched. One already
    // destroyed, say with its parent window, reads as null and is passed over. The window is only
    // a key here, never dereferenced.
    const QList<QPointer<QWidget>> boxes = sheets_->values(window);
    sheets_->remove(window);
    for (const QPointer<QWidget>& box : boxes) {
        if (!box) continue;
        // Closed without an answer: the completion stays unrun.
        QObject::disconnect(box, nullptr, nullptr, nullptr);
        box->hide();
        box->deleteLater();
    }
}

bool WidgetDialogService::hasSheet(QObject* window) const {
    QWidget* widget = windowOf(window);
    if (!widget) return false;
    // Asks the widgets rather than sheets_, so an open file panel counts too, as does any other
    // visible window-modal dialog directly under the window.
    const auto dialogs = widget->findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
    return std::any_of(dialogs.cbegin(), dialogs.cend(),
                       [](const QDialog* d) { return d->isVisible() && d->windowModality() == Qt::WindowModal; });
}

PanelResponse WidgetDialogService::runOpenPanel(const FilePanel& panel) { return runPanel(panel, false); }

void WidgetDialogService::beginOpenPanel(const FilePanel& panel, QObject* window, PanelCompletion completion) {
    beginPanel(panel, window, std::move(completion), false);
}

PanelResponse WidgetDialogService::runSavePanel(const FilePanel& panel) { return runPanel(panel, true); }

void WidgetDialogService::beginSavePanel(const FilePanel& panel, QObject* window, PanelCompletion completion) {
    beginPanel(panel, window, std::move(completion), true);
}

void WidgetDialogService::install(Dress dress) {
    foundation::DialogService::setShared(std::make_shared<WidgetDialogService>(std::move(dress)));
}

} // namespace appkit
