/*
 * Describes an element by its ID and name, and builds the label shown for it. Identity rests on
 * the ID alone: isEqual and hash ignore the name, so renaming does not change what an element
 * equals. The number and parent names only add to the label and are not archived.
 */
#include <library/model/QFNCoding.h>
#include <library/model/QFNElementMetaData.h>

namespace {
const QString kDocumentIDKey = QStringLiteral("documentID");
const QString kDisplayNameKey = QStringLiteral("displayName");

// Spaces and tabs only; line breaks stay.
QString trimSpacesAndTabs(const QString& text) {
    // For " Box \n" the result is "Box \n": the line break ends the trimming from the right. Text
    // made only of blanks becomes empty.
    qsizetype begin = 0, end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}
} // namespace

QFNElementMetaData::QFNElementMetaData() : QFNElementMetaData(QStringLiteral("Unknown"), QString()) {}

QFNElementMetaData::QFNElementMetaData(const QString& documentID, const QString& name)
    : name_(name), documentID_(documentID) {}

std::shared_ptr<QFNElementMetaData> QFNElementMetaData::metaDataWithID(const QString& documentID, const QString& name) {
    return std::make_shared<QFNElementMetaData>(documentID, name);
}

QString QFNElementMetaData::displayName() const {
    // Only a null name falls back to the ID; an empty one stays empty and still gets the suffixes.
    if (name_.isNull()) return documentID_;
    QString text = trimSpacesAndTabs(name_);
    // The name " Box " with number 2 and parents Menu and Page gives "Box #2 (Menu, Page)"; a
    // number below 1 adds nothing.
    if (uniqueNumber_ >= 1) text += QStringLiteral(" #%1").arg(uniqueNumber_);
    if (!parentNames_.isEmpty()) text += QStringLiteral(" (%1)").arg(parentNames_.join(QStringLiteral(", ")));
    return text;
}

QString QFNElementMetaData::description() const {
    return QStringLiteral("Name:%1 ID:%2").arg(displayName(), documentID_);
}

size_t QFNElementMetaData::hash() const { return qHash(documentID_); }

bool QFNElementMetaData::isEqual(const foundation::Object* other) const {
    if (other == this) return true;
    auto reference = dynamic_cast<const QFNElementMetaData*>(other);
    return reference && reference->documentID_ == documentID_;
}

void QFNElementMetaData::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    QFNCoding::encodeString(coder, documentID_, kDocumentIDKey);
    // Stores the plain name, not the built label, so suffixes do not pile up over saves.
    QFNCoding::encodeString(coder, name_, kDisplayNameKey);
}

bool QFNElementMetaData::initWithCoder(foundation::KeyedUnarchiver& coder) {
    documentID_ = QFNCoding::decodeStringForKey(coder, kDocumentIDKey);
    name_ = QFNCoding::decodeStringForKey(coder, kDisplayNameKey);
    // Clears what an earlier use of this object may have left, as the archive holds neither field.
    uniqueNumber_ = 0;
    parentNames_.clear();
    return true;
}
