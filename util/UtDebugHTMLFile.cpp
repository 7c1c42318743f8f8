/*
 * Renders the log as an HTML page: writeBegin() puts out the head with its style rules,
 * writeMessage() one span per message, and the destructor the closing tags. The class name that
 * className() picks is what links a message to a rule in the head.
 */
#include "UtDebugHTMLFile.h"

#include <array>

namespace {

struct StyleRule
{
    const char *name;
    int text[3];
    int base[3];
};

// Apart from database, these colours repeat those in UtDebugDevice::messageColors(), so a change
// of colour has to be made in both places.
constexpr std::array<StyleRule, 9> kRules{{
    {"database", {0, 0, 0}, {255, 255, 255}},
    {"maintree", {0, 0, 0}, {206, 255, 213}},
    {"menu", {0, 0, 0}, {206, 250, 255}},
    {"contextmenu", {0, 0, 0}, {197, 220, 221}},
    {"code", {0, 0, 0}, {230, 230, 230}},
    {"widget", {0, 0, 0}, {255, 255, 201}},
    {"alert", {0, 0, 0}, {255, 0, 0}},
    {"predatabase", {0, 0, 0}, {232, 219, 255}},
    {"debug", {255, 255, 0}, {150, 150, 150}},
}};

// Indexed by the number of the message type, so the order must follow MessageType: 8 gives
// "alert".
constexpr std::array<const char *, 10> kClassNames{
    "maintree", "menu", "contextmenu", "predatabase", "undodatabase",
    "database", "code", "widget",      "alert",       "debug",
};

QString rgb(const int (&c)[3])
{
    return QStringLiteral("%1,%2,%3").arg(c[0]).arg(c[1]).arg(c[2]);
}

} // namespace

UtDebugHTMLFile::UtDebugHTMLFile(const QString &path, int mode)
    : UtDebugFile(path, mode)
{
}

UtDebugHTMLFile::~UtDebugHTMLFile()
{
    // The tail is written here because the base destructor closes the file without one. Detaching
    // first keeps a late message from landing after the closing tags or reopening the file. A file
    // that was never opened gets no tail.
    detachDevice();
    closeFile([this](QFile &file) { writeEnd(file); });
}

QString UtDebugHTMLFile::getHtmlBegin()
{
    QString head;
    const auto line = [&head](const QString &text) {
        head += text;
        head += QLatin1Char('\n');
    };
    line(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"));
    line(QStringLiteral("<html>"));
    line(QStringLiteral("  <head>"));
    line(QStringLiteral("    <title>Vardo Administration Console Log</title>"));
    line(QStringLiteral("    <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"));
    line(QStringLiteral("    <style type=\"text/css\">"));
    for (const StyleRule &rule : kRules) {
        // For menu this gives ".menu {color: rgb(0,0,0); background-color: rgb(206,250,255);
        // width: 100%}".
        line(QStringLiteral("    .%1 {color: rgb(%2); background-color: rgb(%3); width: 100%}")
                 .arg(QLatin1String(rule.name), rgb(rule.text), rgb(rule.base)));
    }
    line(QStringLiteral("    </style>"));
    line(QStringLiteral("  </head>"));
    line(QStringLiteral("  <body>"));
    return head;
}

QString UtDebugHTMLFile::getHtmlEnd()
{
    return QStringLiteral("  </body>\n</html>\n");
}

QString UtDebugHTMLFile::className(UtDebugObject::MessageType type)
{
    const int index = int(type);
    if (index < 0 || index >= int(kClassNames.size()))
        return QStringLiteral("database");
    return QLatin1String(kClassNames[std::size_t(index)]);
}

QString UtDebugHTMLFile::getHtmlMessage(UtDebugObject::MessageType type, const QString &fragment)
{
    return QStringLiteral("<span class=\"") + className(type) + QStringLiteral("\">") + fragment
           + QStringLiteral("</span><br>\n");
}

QString UtDebugHTMLFile::escape(const QString &text)
{
    QString result;
    result.reserve(text.size());
    // A single pass over the input, so the ampersand of an inserted entity is not escaped again:
    // "a<b" becomes "a&lt;b".
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': result += QStringLiteral("&amp;"); break;
        case '<': result += QStringLiteral("&lt;"); break;
        case '>': result += QStringLiteral("&gt;"); break;
        default: result += c;
        }
    }
    return result;
}

void UtDebugHTMLFile::writeBegin(QFile &file)
{
    file.write(getHtmlBegin().toUtf8());
}

void UtDebugHTMLFile::writeMessage(QFile &file, UtDebugObject::MessageType type,
                                   const QString &text, const QDateTime &time)
{
    // Only the text is escaped; the &nbsp; is joined on afterwards, since escaping it would make
    // it show literally.
    const QString fragment = dateTimeFormated(time) + QStringLiteral("&nbsp;") + escape(text);
    file.write(getHtmlMessage(type, fragment).toUtf8());
}

void UtDebugHTMLFile::writeEnd(QFile &file)
{
    file.write(getHtmlEnd().toUtf8());
}
