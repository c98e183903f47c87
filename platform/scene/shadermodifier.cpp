#include <platform/scene/shadermodifier.h>

#include <QDebug>
#include <QHash>
#include <QRegularExpression>

#include <mutex>

namespace scene {

namespace {

// Removes top-level "uniform ...;" statements from text and records them.
void hoistUniforms(QString& text, ParsedModifier& out) {
    // The look-behind rejects longer words such as myuniform and member access such as a.uniform;
    // excluding braces keeps a match from running into a block.
    static const QRegularExpression uniformStatement(QStringLiteral(R"((?<![\w.])uniform\s+([^;{}]*);)"));
    QString rest;
    qsizetype last = 0;
    auto it = uniformStatement.globalMatch(text);
    while (it.hasNext()) {
        QRegularExpressionMatch m = it.next();
        rest += text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        // "<qualifiers> <type> a, b[2], c" -> one declaration per name.
        QString decl = m.captured(1).simplified();
        qsizetype firstComma = decl.indexOf(QLatin1Char(','));
        QString head = firstComma < 0 ? decl : decl.left(firstComma);
        // For "highp vec2 a, b[2]" the head is "highp vec2 a", and its last space parts the type
        // "highp vec2" from the first name "a".
        qsizetype space = head.lastIndexOf(QLatin1Char(' '));
        if (space < 0) {
            // Not a declaration we understand: keep it where it was, GLSL will say why.
            rest += m.captured(0);
            continue;
        }
        // Leaves as many line breaks as the removed statement spanned, so the lines after it keep
        // their numbers.
        rest += QString(m.captured(0).count(QLatin1Char('\n')), QLatin1Char('\n'));
        QString type = head.left(space);
        QStringList names;
        names << head.mid(space + 1);
        if (firstComma >= 0) {
            for (const QString& n : decl.mid(firstComma + 1).split(QLatin1Char(','))) names << n.trimmed();
        }
        for (const QString& declared : names) {
            // The array size stays in the declaration but not in the name: b[2] is listed as b. A
            // name already listed is skipped, so its first declaration wins, even over one of
            // another type.
            QString bare = declared.section(QLatin1Char('['), 0, 0).trimmed();
            if (bare.isEmpty() || out.uniformNames.contains(bare)) continue;
            out.uniformNames << bare;
            out.uniformDecls << QStringLiteral("uniform %1 %2;").arg(type, declared);
        }
    }
    rest += text.mid(last);
    text = rest;
}

// Blanks out comments (keeping line breaks), so that words in them are not parsed.
QString withoutComments(const QString& text) {
    QString out = text;
    qsizetype i = 0;
    const qsizetype n = out.size();
    while (i < n) {
        if (out[i] == QLatin1Char('/') && i + 1 < n && out[i + 1] == QLatin1Char('/')) {
            while (i < n && out[i] != QLatin1Char('\n')) out[i++] = QLatin1Char(' ');
        } else if (out[i] == QLatin1Char('/') && i + 1 < n && out[i + 1] == QLatin1Char('*')) {
            out[i++] = QLatin1Char(' ');
            out[i++] = QLatin1Char(' ');
            while (i < n && !(out[i] == QLatin1Char('*') && i + 1 < n && out[i + 1] == QLatin1Char('/'))) {
                if (out[i] != QLatin1Char('\n')) out[i] = QLatin1Char(' ');
                ++i;
            }
            // i has reached n when the comment is not closed; the text is then blank to its end.
            if (i < n) {
                out[i++] = QLatin1Char(' ');
                out[i++] = QLatin1Char(' ');
            }
        } else {
            ++i;
        }
    }
    return out;
}

// Parsed texts kept; an editor being typed into makes many distinct ones.
constexpr qsizetype kKeptSnippets = 256;

ParsedModifier parse(const QString& source) {
    ParsedModifier out;
    const QString snippet = withoutComments(source);
    enum class Section { Plain, Arguments, Body } section = Section::Plain;
    static const QRegularExpression bodyPragma(QStringLiteral(R"(^\s*#pragma\s+body\b)"),
                                               QRegularExpression::MultilineOption);
    const bool hasBody = snippet.contains(bodyPragma);
    static const QRegularExpression pragma(QStringLiteral(R"(^\s*#pragma\s+(\w+))"));
    // Declarations and body keep the snippet's line numbers (other lines left blank),
    // so compiler messages point at the snippet's own lines.
    QString declarations, body, arguments;
    const QStringList lines = snippet.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        QString toDeclarations, toBody;
        QRegularExpressionMatch m = pragma.match(line);
        if (m.hasMatch()) {
            const QString word = m.captured(1);
            if (word == QLatin1String("transparent"))
                out.transparent = true;
            else if (word == QLatin1String("opaque"))
                out.opaque = true;
            else if (word == QLatin1String("arguments"))
                section = Section::Arguments;
            else if (word == QLatin1String("body"))
                section = Section::Body;
            else
                ((section == Section::Body || !hasBody) ? toBody : toDeclarations) = line; // passed on as is
        } else if (section == Section::Arguments) {
            // "vec2 offset;" becomes "uniform vec2 offset;", the form hoistUniforms() looks for.
            if (!line.trimmed().isEmpty()) arguments += QStringLiteral("uniform ") + line.trimmed() + QLatin1Char('\n');
        } else if (section == Section::Body || !hasBody) {
            toBody = line;
        } else {
            toDeclarations = line;
        }
        declarations += toDeclarations + QLatin1Char('\n');
        body += toBody + QLatin1Char('\n');
    }
    // The order sets precedence: a uniform from the arguments block beats one of the same name in
    // the declarations, and that one beats the body's.
    hoistUniforms(arguments, out);
    hoistUniforms(declarations, out);
    hoistUniforms(body, out);
    out.declarations = declarations;
    out.body = body;
    return out;
}

} // namespace

// Every layer's material sets the same few snippets: each text is parsed once.
ParsedModifier parseShaderModifier(const QString& source) {
    static std::mutex mutex;
    static QHash<QString, ParsedModifier> parsed;
    {
        std::lock_guard lock(mutex);
        auto it = parsed.constFind(source);
        // Copied while the lock is held, since another thread's clear() would destroy the entry.
        if (it != parsed.constEnd()) return *it;
    }
    // Parsed without the lock, so a long text does not hold up other threads. Two threads may
    // parse the same text at once; the later insert then replaces an equal result.
    ParsedModifier out = parse(source);
    std::lock_guard lock(mutex);
    // Empties the whole cache at the limit: with 256 texts kept, the next new one is stored alone.
    if (parsed.size() >= kKeptSnippets) parsed.clear();
    parsed.insert(source, out);
    return out;
}

uint64_t internModifierSet(const QString& text) {
    if (text.isEmpty()) return 0;
    static std::mutex mutex;
    static QHash<QString, uint64_t> numbers;
    std::lock_guard lock(mutex);
    auto it = numbers.constFind(text);
    if (it != numbers.constEnd()) return *it;
    // Entries are never removed, so size + 1 is always unused: the first text gets 1, the second
    // 2, and 0 stays with the empty text.
    uint64_t n = uint64_t(numbers.size()) + 1;
    numbers.insert(text, n);
    return n;
}

namespace {
std::mutex handlerMutex;
// Hands out a reference to the shared handler, so callers hold handlerMutex for as long as they
// use it.
ShaderErrorHandler& handlerSlot() {
    static ShaderErrorHandler handler;
    return handler;
}
} // namespace

void setShaderErrorHandler(ShaderErrorHandler handler) {
    std::lock_guard lock(handlerMutex);
    handlerSlot() = std::move(handler);
}

void reportShaderError(const QString& message) {
    // The handler is copied under the lock and called after it is released, so it may itself call
    // setShaderErrorHandler() without a deadlock.
    ShaderErrorHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = handlerSlot();
    }
    if (handler)
        handler(message);
    else
        qWarning().noquote() << "scene: shader modifier failed, drawing without it:" << message;
}

} // namespace scene
