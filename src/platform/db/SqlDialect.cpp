/*
 * Translates some SQL Server and Access habits into SQLite's dialect and supplies the functions
 * that go with them. Adapt splits a statement into tokens, renames isnull( calls, turns #date#
 * literals into quoted text, lets rewriteTop change "top N" into a limit, and joins the tokens
 * again. Working on tokens keeps words inside strings, quoted names and comments from being
 * mistaken for keywords. RegisterFunctions must have run on the connection before adapted text
 * that calls orba_isnull can work.
 */
#include "SqlDialect.h"
#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>
#include <vector>

namespace SqlDialect {
namespace {

// Space and Comment are kinds of their own, so that the tokens joined together give back the input
// exactly.
enum class Kind { Space, Comment, Word, Number, Literal, QuotedName, Param, Punct, DateLiteral };

// Tokens are marked or decorated rather than inserted or erased, so indices held by rewriteTop
// stay valid.
struct Token {
    Kind kind;
    QString text;
    QString prefix; // text written before the token
    QString suffix; // text written after the token
    // Hides text only; Adapt still writes the prefix and suffix of a dropped token.
    bool dropped = false;
};

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || c.unicode() > 127; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'$' || c.unicode() > 127; }

// A run between two '#' that looks like a date or time; anything else stays as it is.
bool looksLikeDate(const QString &body)
{
    // Tests the shape, not the calendar: 1/2/2024 and 99/99/2024 both match, abc does not. Dates
    // that do not exist are left to dateLiteralText.
    static const QRegularExpression re(QStringLiteral(R"(^[0-9]{1,4}[-/.][0-9]{1,2}[-/.][0-9]{1,4}( [0-9: ]*(AM|PM|am|pm)?)?$)"));
    return re.match(body.trimmed()).hasMatch();
}

// Each character ends up in exactly one token. An unclosed string, name or block comment runs to
// the end of the text instead of raising an error, which leaves the complaint to SQLite.
std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> out;
    const int n = s.size();
    int i = 0;
    auto push = [&](Kind k, int from, int to) { out.push_back(Token{k, s.mid(from, to - from), {}, {}}); };
    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            push(Kind::Space, start, i);
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // The line break stays outside the comment and starts the next Space token.
            while (i < n && s[i] != u'\n')
                ++i;
            push(Kind::Comment, start, i);
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const int end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            push(Kind::Comment, start, i);
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? u']' : c;
            ++i;
            while (i < n) {
                if (s[i] == close) {
                    // A doubled closing quote belongs to the text, except in [names], which end at
                    // the first ']'.
                    if (close != u']' && i + 1 < n && s[i + 1] == close) { // doubled quote
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(c == u'\'' ? Kind::Literal : Kind::QuotedName, start, i);
        } else if (c == u'#') {
            const int end = s.indexOf(u'#', i + 1);
            if (end > i && looksLikeDate(s.mid(i + 1, end - i - 1))) {
                i = end + 1;
                push(Kind::DateLiteral, start, i);
            } else {
                // Only the '#' is taken, so what follows it is still split in the normal way.
                ++i;
                push(Kind::Punct, start, i);
            }
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            // Letters are included so that 0x1F or 1e5 stays one token.
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'.'))
                ++i;
            push(Kind::Number, start, i);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            push(Kind::Word, start, i);
        } else if (c == u'?') {
            ++i;
            // Takes in the digits of an already numbered placeholder such as ?2.
            while (i < n && s[i].isDigit())
                ++i;
            push(Kind::Param, start, i);
        } else {
            ++i;
            push(Kind::Punct, start, i);
        }
    }
    return out;
}

// Quoted names have another kind, so a column written [top] does not match "top".
bool isWord(const Token &t, const char *w)
{
    return t.kind == Kind::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}
bool isPunct(const Token &t, char c) { return t.kind == Kind::Punct && t.text == QChar::fromLatin1(c); }

bool isCompoundWord(const Token &t)
{
    return isWord(t, "union") || isWord(t, "except") || isWord(t, "intersect");
}

// Next token that is not blank or a comment, from index i; returns size() when none.
size_t nextSolid(const std::vector<Token> &t, size_t i)
{
    while (i < t.size() && (t[i].kind == Kind::Space || t[i].kind == Kind::Comment))
        ++i;
    return i;
}

// Tries the formats in order, and the first valid one wins. With slashes and the year last, the
// month comes first: #3/4/2024# becomes '2024-03-04'. #31/12/2024# fits no format and is returned
// unchanged, signs included.
QString dateLiteralText(const QString &token)
{
    const QString body = token.mid(1, token.size() - 2).trimmed();
    static const char *const formats[] = {
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
        "yyyy/M/d H:mm:ss", "yyyy/M/d", "M/d/yyyy H:mm:ss", "M/d/yyyy h:mm:ss AP", "M/d/yyyy H:mm",
        "M/d/yyyy",
    };
    for (const char *f : formats) {
        const QString format = QString::fromLatin1(f);
        // A format with an hour keeps its time in the result; the others give a date alone.
        if (format.contains(u'H') || format.contains(u'h')) {
            const QDateTime dt = QDateTime::fromString(body, format);
            if (dt.isValid())
                return QLatin1Char('\'') + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
        } else {
            const QDate d = QDate::fromString(body, format);
            if (d.isValid())
                return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
        }
    }
    return token;
}

// Rewrites "select [distinct|all] top N" into a limit at the end of that select.
void rewriteTop(std::vector<Token> &t)
{
    // "select top 5 a from t order by a" becomes "select a from t order by a limit 5". The loop
    // visits each select, nested ones included, and leaves a form it does not recognize as it was.
    bool renumbered = false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!isWord(t[i], "select"))
            continue;
        size_t j = nextSolid(t, i + 1);
        if (j < t.size() && (isWord(t[j], "distinct") || isWord(t[j], "all")))
            j = nextSolid(t, j + 1);
        if (j >= t.size() || !isWord(t[j], "top"))
            continue;
        const size_t topAt = j;
        size_t k = nextSolid(t, j + 1);
        bool parens = false;
        if (k < t.size() && isPunct(t[k], '(')) {
            parens = true;
            k = nextSolid(t, k + 1);
        }
        // Only a plain number or a placeholder can be moved; with an expression as the count, the
        // select is left alone.
        if (k >= t.size() || (t[k].kind != Kind::Number && t[k].kind != Kind::Param))
            continue;
        const size_t countAt = k;
        size_t last = k;
        if (parens) {
            last = nextSolid(t, k + 1);
            if (last >= t.size() || !isPunct(t[last], ')'))
                continue;
        }
        const size_t afterTop = nextSolid(t, last + 1);
        if (afterTop < t.size() && (isWord(t[afterTop], "percent") || isWord(t[afterTop], "with")))
            continue; // not ours to emulate: SQLite reports it

        // A moved placeholder keeps its place in the value list through its number.
        if (t[countAt].kind == Kind::Param && !renumbered) {
            // In "select top ? a from t where b = ?" the count would otherwise become the second
            // value. Numbering first gives "where b = ?2 limit ?1", so the caller's value order
            // still holds. One pass covers all tokens, hence the flag.
            int n = 0;
            for (Token &p : t)
                if (p.kind == Kind::Param && p.text == QLatin1String("?"))
                    p.text = QStringLiteral("?%1").arg(++n);
            renumbered = true;
        }
        const QString count = t[countAt].text;
        for (size_t d = topAt; d <= last; ++d)
            t[d].dropped = true;
        if (last + 1 < t.size() && t[last + 1].kind == Kind::Space)
            t[last + 1].dropped = true; // one blank between select and its columns is enough

        // A later part of a compound select: its own rows end before the compound's order by.
        size_t before = i;
        while (before > 0 && (t[before - 1].kind == Kind::Space || t[before - 1].kind == Kind::Comment))
            --before;
        if (before > 0 && isWord(t[before - 1], "all")) {
            --before;
            while (before > 0 && (t[before - 1].kind == Kind::Space || t[before - 1].kind == Kind::Comment))
                --before;
        }
        const bool laterPart = before > 0 && isCompoundWord(t[before - 1]);

        // The select ends at the bracket that closes its own level, a compound keyword, ';' or the end.
        int depth = 0;
        size_t end = last + 1;
        // SQLite accepts a limit only after the whole compound, so a part with its own limit is
        // wrapped. "select top 1 a from t union select top 2 a from u order by a" becomes "select
        // * from (select a from t limit 1) union select * from (select a from u limit 2) order by
        // a".
        bool compound = laterPart;
        for (; end < t.size(); ++end) {
            if (isPunct(t[end], '('))
                ++depth;
            else if (isPunct(t[end], ')')) {
                // This bracket was opened before the select, so the limit of a subselect has to
                // stay inside it.
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && (isPunct(t[end], ';'))) {
                break;
            } else if (depth == 0 && isCompoundWord(t[end])) {
                compound = true;
                break;
            } else if (depth == 0 && laterPart && isWord(t[end], "order")) {
                break;
            }
        }
        // The limit goes after the last solid token of the select.
        size_t tail = end;
        // Steps back over trailing blanks and comments; a limit written after a "--" comment would
        // become part of it.
        while (tail > last + 1 && (t[tail - 1].kind == Kind::Space || t[tail - 1].kind == Kind::Comment))
            --tail;
        if (tail == 0)
            continue;
        if (compound) {
            t[i].prefix = QStringLiteral("select * from (") + t[i].prefix;
            t[tail - 1].suffix += QStringLiteral(" limit ") + count + QLatin1Char(')');
        } else {
            t[tail - 1].suffix += QStringLiteral(" limit ") + count;
        }
    }
}

} // namespace

// Text with nothing to translate is returned as it came, without being joined again.
QString Adapt(const QString &statement)
{
    std::vector<Token> t = tokenize(statement);
    bool touched = false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (isWord(t[i], "isnull")) {
            const size_t j = nextSolid(t, i + 1);
            // SQLite has a postfix operator ISNULL of its own, so the word is renamed only when a
            // bracket follows.
            if (j < t.size() && isPunct(t[j], '(')) {
                t[i].text = QStringLiteral("orba_isnull");
                touched = true;
            }
        } else if (t[i].kind == Kind::DateLiteral) {
            t[i].text = dateLiteralText(t[i].text);
            touched = true;
        } else if (isWord(t[i], "top")) {
            // Only a hint that rewriteTop has to look; a column named top passes through with its
            // text unchanged.
            touched = true;
        }
    }
    if (!touched)
        return statement;
    rewriteTop(t);
    QString out;
    out.reserve(statement.size() + 16);
    for (const Token &tok : t) {
        out += tok.prefix;
        if (!tok.dropped)
            out += tok.text;
        out += tok.suffix;
    }
    return out;
}

namespace {

// With one argument it gives 1 or 0, with two the second in place of a null first. It is
// registered for any number of arguments, so the count is checked here.
void isnullFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc == 1) {
        sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? 1 : 0);
    } else if (argc == 2) {
        sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
    } else {
        sqlite3_result_error(ctx, "isnull takes one or two arguments", -1);
    }
}

// Local time to the second, in the same text form that BindValues uses for date-times.
void nowFn(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    sqlite3_result_text(ctx, now.constData(), int(now.size()), SQLITE_TRANSIENT);
}

// Length of a text without its trailing blanks, as the SQL Server function counts.
void lenFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Null gives null rather than 0.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    QString s = QString::fromUtf8(text, sqlite3_value_bytes(argv[0]));
    int n = int(s.size());
    // Only spaces are cut, not tabs or line breaks: "ab" followed by two spaces counts 2.
    while (n > 0 && s[n - 1] == u' ')
        --n;
    // Counts code points, so a character that takes two QChars counts once.
    sqlite3_result_int(ctx, int(s.left(n).toUcs4().size()));
}

} // namespace

bool RegisterFunctions(sqlite3 *db)
{
    // The deterministic flag promises the same result for the same arguments, which lets SQLite
    // reuse a result. getdate and now go without it because their value changes with the clock.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // The chain stops at the first failure, so sqlite3_errmsg still describes it when
    // Session::open reads it.
    return sqlite3_create_function_v2(db, "orba_isnull", -1, det, nullptr, isnullFn, nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(db, "getdate", 0, SQLITE_UTF8, nullptr, nowFn, nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(db, "now", 0, SQLITE_UTF8, nullptr, nowFn, nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(db, "len", 1, det, nullptr, lenFn, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace SqlDialect
