/*
 * Writes and parses the two-line record of key and size, and turns admin commands into status
 * words and back. A record comes in through readFromStream(), which takes two lines of bounded
 * length, and goes on to decode(), which splits it at the line feeds and fills m_key and m_size.
 * The status functions share one table of words and one optional output stream.
 */
#include "FStreamComm.h"

#include "UtDebugObject.h"

#include <string>
#include <utility>

namespace {

std::FILE *g_output = nullptr;

// Indexed by command minus InitOk, so the order must follow the AdminCommand values.
constexpr const char *words[] = {"initok", "connectionfailed", "connectnew"};

// Reads one line into `line` (without its line feed). False when the line
// is longer than `limit` characters; the reading then stops at once, so the
// rest of that line can never pass for the next one.
bool readLine(std::istream &in, std::string &line, int limit)
{
    line.clear();
    // The `true` keeps leading white space; a plain sentry would swallow it, empty lines included.
    std::istream::sentry guard(in, true);
    if (!guard)
        return true; // end of input: an empty line
    std::streambuf *buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sgetc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return true;
        }
        // Tested before the character is consumed: with a limit of 99, 99 bytes and a line feed
        // pass, while a 100th byte fails and stays in the buffer.
        if (c != '\n' && static_cast<int>(line.size()) == limit)
            return false;
        buffer->sbumpc();
        if (c == '\n')
            return true;
        line.push_back(static_cast<char>(c));
    }
}

int decimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

QString FStreamComm::encode(int version, int key, int size)
{
    if (version != formatVersion) {
        UtDebugObject::s_instance->warning("FStreamComm: unsupported version in encode().");
        return QString();
    }
    return QStringLiteral("%1\n%2\n").arg(key).arg(size);
}

QString FStreamComm::readFromStream(std::istream &in)
{
    QString result;
    std::string line;
    for (int i = 0; i < 2; ++i) {
        if (!readLine(in, line, maxLineLength))
            return QString();
        result += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        result += QLatin1Char('\n');
    }
    return result;
}

// For "123321\n40\n" the line feeds are at 6 and 9, so the key is the first 6 characters and the
// size the 2 from position 7. On false the old key and size stay.
bool FStreamComm::decode(const QString &record)
{
    const qsizetype first = record.indexOf(QLatin1Char('\n'));
    if (first < 0)
        return false;
    const qsizetype second = record.indexOf(QLatin1Char('\n'), first + 1);
    if (second < 0)
        return false;
    m_key = decimal(record.left(first));
    m_size = decimal(record.mid(first + 1, second - first - 1));
    return true;
}

bool FStreamComm::decodeFromStream(std::istream &in)
{
    return decode(readFromStream(in));
}

const char *FStreamComm::statusWord(AdminCommand command)
{
    if (command < InitOk || command > ConnectNew)
        return nullptr;
    return words[command - InitOk];
}

int FStreamComm::commandOfLine(const QByteArray &line)
{
    QByteArray word = line;
    while (word.endsWith('\n') || word.endsWith('\r'))
        word.chop(1);
    for (int c = InitOk; c <= ConnectNew; ++c) {
        if (word == words[c - InitOk])
            return c;
    }
    return 0;
}

std::FILE *FStreamComm::setOutput(std::FILE *out)
{
    return std::exchange(g_output, out);
}

bool FStreamComm::adminSend(AdminCommand command)
{
    return adminSend(command, g_output ? g_output : stdout);
}

bool FStreamComm::adminSend(AdminCommand command, std::FILE *out)
{
    const char *word = statusWord(command);
    if (!word) {
        UtDebugObject::s_instance->warning("FStreamComm: unsupported admin command.");
        return false;
    }
    if (!out)
        return false;
    // The flush runs even after a failed write, and both must succeed. Without it a word sent into
    // a pipe could wait in the buffer.
    const bool written = std::fputs(word, out) >= 0 && std::fputc('\n', out) != EOF;
    return std::fflush(out) == 0 && written;
}
