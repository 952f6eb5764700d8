/*
 * Writes and reads single lines of a sha256sum hash list. HashListLine puts a leading backslash on
 * a line whose name had to be escaped. ParseHashListLine strips leading blanks and takes that
 * backslash as the sign to undo the escapes with UnescapedName. It accepts the line only when the
 * hash is 64 hex digits and the name is neither empty nor holds a NUL, and gives the hash in lower
 * case.
 */
#include "common/HashList.h"

#include <cctype>

namespace {

constexpr int HexDigits = 64;

bool IsHex(const QByteArray& text) {
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::optional<QByteArray> UnescapedName(const QByteArray& escaped) {
    QByteArray name;
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            name += escaped[i];
            continue;
        }
        // A trailing backslash reads as NUL, which matches no case, so it is refused like any
        // unknown escape.
        const char next = ++i < escaped.size() ? escaped[i] : '\0';
        if (next == '\\')
            name += '\\';
        else if (next == 'n')
            name += '\n';
        else if (next == 'r')
            name += '\r';
        else
            return std::nullopt;
    }
    return name;
}

} // namespace

QByteArray HashListLine(const QByteArray& sha256, const QByteArray& name) {
    if (!name.contains('\\') && !name.contains('\n') && !name.contains('\r'))
        return sha256 + "  " + name + '\n';
    QByteArray escaped = name;
    escaped.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r");
    return '\\' + sha256 + "  " + escaped + '\n';
}

std::optional<ListedFile> ParseHashListLine(QByteArray line) {
    qsizetype start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    line = line.mid(start);
    const bool escaped = line.startsWith('\\');
    if (escaped)
        line.remove(0, 1);
    ListedFile listed;
    if (line.startsWith("SHA256 (")) {
        const qsizetype close = line.lastIndexOf(") = ");
        if (close < 0)
            return std::nullopt;
        // Offset 8 is the length of "SHA256 ("; lastIndexOf lets the name itself hold ") = ".
        listed = {line.mid(8, close - 8), line.mid(close + 4)};
    } else {
        if (line.size() <= HexDigits || (line[HexDigits] != ' ' && line[HexDigits] != '\t'))
            return std::nullopt;
        qsizetype name = HexDigits + 1;
        // After the 64 digits and one blank, one more space or '*' is skipped: "HASH *a.mp4" gives
        // the name "a.mp4".
        if (name < line.size() && (line[name] == ' ' || line[name] == '*'))
            ++name;
        listed = {line.mid(name), line.left(HexDigits)};
    }
    if (listed.sha256.size() != HexDigits || !IsHex(listed.sha256) || listed.name.isEmpty() ||
        listed.name.contains('\0'))
        return std::nullopt;
    if (escaped) {
        const std::optional<QByteArray> name = UnescapedName(listed.name);
        if (!name)
            return std::nullopt;
        listed.name = *name;
    }
    // Upper-case digits pass IsHex and are kept lowered.
    listed.sha256 = listed.sha256.toLower();
    return listed;
}
