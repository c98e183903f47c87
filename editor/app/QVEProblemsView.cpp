/*
 * Shows one project's problems, followed by the program's own, as rows of a list that opens and
 * hides itself. Both a change of document and the center's change signal end in reload(), which
 * rebuilds the rows from the center, compares their number with the last one and decides through
 * setOpen() whether the panel is visible. The rows are a copy, so the center stays the only
 * source.
 */
#include <editor/app/QVEProblemCenter.h>
#include <editor/app/QVEProblemsView.h>
#include <editor/app/QVEShellLook.h>
#include <editor/widgets/theme/QVEStyle.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QVEProblemsView::QVEProblemsView(const QString& document, const QString& projectName, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("problemsView"));
    shelllook::paintDark(this, QVEStyle::headerColor());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 8);
    layout->setSpacing(4);
    auto* header = new QHBoxLayout;
    title_ = new QLabel(this);
    title_->setFont(shelllook::font(QVEStyle::largeBoldFont(), 13));
    header->addWidget(title_, 1);
    hide_ = new QPushButton(QStringLiteral("Hide"), this);
    hide_->setObjectName(QStringLiteral("hideProblems"));
    hide_->setFlat(true);
    connect(hide_, &QPushButton::clicked, this, [this] { setOpen(false); });
    header->addWidget(hide_);
    layout->addLayout(header);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("problemsList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWordWrap(true);
    list_->setFont(shelllook::font(QVEStyle::mediumFont(), 12));
    list_->setFixedHeight(120);
    layout->addWidget(list_);
    hide();
    // With this view as the context object, the connection ends when the view is destroyed,
    // although the center lives on.
    connect(&QVEProblemCenter::shared(), &QVEProblemCenter::problemsChanged, this, [this](const QString& changed) {
        // An empty key means the program's own problems, which are listed whatever the project.
        // The center signals normalised keys, so document_ has to go through keyFor() before it is
        // compared.
        if (changed.isEmpty() || changed == QVEProblemCenter::keyFor(document_)) reload(true);
    });
    setDocument(document, projectName);
}

void QVEProblemsView::setDocument(const QString& document, const QString& projectName) {
    document_ = document;
    projectName_ = projectName;
    // Back to zero, so that even a single problem of the new document counts as more than before
    // and opens the list.
    shown_ = 0;
    // What was told while the project was read shows at once.
    reload(true);
}

int QVEProblemsView::count() const { return list_->count(); }

QStringList QVEProblemsView::lines() const {
    QStringList lines;
    for (int i = 0; i < list_->count(); ++i) lines << list_->item(i)->text();
    return lines;
}

void QVEProblemsView::reload(bool reveal) {
    QList<foundation::Problem> problems = QVEProblemCenter::shared().problemsFor(document_);
    problems += QVEProblemCenter::shared().problemsFor(QString());
    list_->clear();
    QStyle* style = QApplication::style();
    for (const foundation::Problem& p : problems) {
        const QString item = p.document.isEmpty() ? QStringLiteral("Pagemill, %1").arg(p.subject) : p.subject;
        // A subject ending in a path the sentence names already is not said twice.
        const QString path = p.subject.section(QLatin1Char(' '), -1);
        // For example, the subject "Scene scenes/a.json" with the text "scenes/a.json is damaged"
        // shows the text alone. The last word must hold a slash, since a plain word could turn up
        // in the sentence by chance.
        const bool named = path.contains(QLatin1Char('/')) && p.text.contains(path);
        auto* row = new QListWidgetItem(named ? p.text : item + QStringLiteral(": ") + p.text, list_);
        row->setIcon(style->standardIcon(p.severity == foundation::ProblemSeverity::Error
                                             ? QStyle::SP_MessageBoxCritical
                                             : (p.severity == foundation::ProblemSeverity::Warning
                                                    ? QStyle::SP_MessageBoxWarning
                                                    : QStyle::SP_MessageBoxInformation)));
    }
    title_->setText(QStringLiteral("Problems in \"%1\" (%2)").arg(projectName_).arg(problems.size()));
    // Only growth opens the list: once the user has hidden it, a reload with the same or a smaller
    // number leaves it hidden. shown_ follows the number down too, so after a drop from 5 to 2 a
    // third problem opens it again.
    const bool more = problems.size() > shown_;
    shown_ = int(problems.size());
    if (problems.isEmpty())
        setOpen(false);
    else if (reveal && more)
        setOpen(true);
    emit countChanged(int(problems.size()));
}

void QVEProblemsView::setOpen(bool open) {
    // An empty list can't be opened, so reload() has to add the rows before it calls this.
    open_ = open && list_->count() > 0;
    setVisible(open_);
}
