#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <istream>

// The first command-line argument with which the launcher starts the
// administration program and hands the connection over; both programs use
// this constant, never their own spelling of the word.
inline constexpr char fHandOverKeyword[] = "--handover";
// The first argument with which an administrator starts the program without
// a launcher: nothing is handed over. The launcher never sends it.
inline constexpr char fStandaloneKeyword[] = "--standalone";

// The launcher and the administration program talk over the program's
// standard streams:
//
// - the hand-over record, written by the launcher to the program's standard
//   input right after the start: the shared-memory key of the connection
//   record and the block's size, one decimal line each ("123321\n40\n");
// - status words, written by the program to its standard output, one per
//   line, each flushed at once ("initok", "connectionfailed", "connectnew").
class FStreamComm
{
public:
    enum AdminCommand : int {
        InitOk = 1,           // the connection record has been taken over
        ConnectionFailed = 2, // never sent by the program; the launcher ignores it
        ConnectNew = 3,       // the administrator asked for another bookmark
    };

    // The only format of the hand-over record.
    static constexpr int formatVersion = 1;
    // Longest line of the hand-over record the program accepts.
    static constexpr int maxLineLength = 99;

    FStreamComm() = default;

    // The hand-over record of `version`; a null text (and a warning) for any
    // version but 1.
    static QString encode(int version, int key, int size);

    // Reads the two lines of a hand-over record and returns them, each
    // followed by "\n"; at the end of input a line reads empty. A line longer
    // than maxLineLength characters gives a null text, and nothing after it
    // is read.
    QString readFromStream(std::istream &in);
    // Parses a hand-over record into key() and size(); a part that is not a
    // decimal number gives 0. False for a text with fewer than two "\n".
    bool decode(const QString &record);
    // readFromStream, then decode.
    bool decodeFromStream(std::istream &in);

    int key() const { return m_key; }
    int size() const { return m_size; }

    // Writes the command's status word and a line feed to standard output
    // (or `out`) and flushes it. A command outside 1 to 3 only logs a warning;
    // the result is false then, and when the word could not be written.
    static bool adminSend(AdminCommand command);
    static bool adminSend(AdminCommand command, std::FILE *out);
    // Where adminSend(command) writes: standard output unless another stream
    // is set (null sets standard output again). Returns the one set before.
    static std::FILE *setOutput(std::FILE *out);

    // The status word of a command; null for one outside 1 to 3.
    static const char *statusWord(AdminCommand command);
    // The command whose status word a line of the program's output is (a
    // trailing line feed or carriage return ignored); 0 for any other line.
    static int commandOfLine(const QByteArray &line);

private:
    int m_key = 0;
    int m_size = 0;
};
