// bookmarktool: writes a launcher bookmark for the mail server console, for
// development runs (scripts/run-console), never installed.
//
//   bookmarktool --name NAME --host HOST:PORT --user USER --password-file FILE
//
// The bookmark goes into the launcher's bookmark folder of $HOME, enciphered
// as the launcher writes it, with the password saved. The password is read
// from FILE (its first line), never from the command line. Exit code 0 when
// the file was written, 1 when not, 2 for bad usage.

#include "Bookmark.h"
#include "InitSSL.h"
#include "ProductTable.h"
#include "UtKontainer.h"
#include "VSApplication.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

void say(const QString &text)
{
    std::fprintf(stderr, "bookmarktool: %s\n", qPrintable(text));
}

} // namespace

int main(int argc, char **argv)
{
    vardo::ssl::InitSSL::Factory::initInstance();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a launcher bookmark with a saved password."));
    parser.addHelpOption();
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Bookmark name."), QStringLiteral("NAME"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Server as HOST:PORT."),
                                  QStringLiteral("HOST"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("User name."), QStringLiteral("USER"),
                                  QStringLiteral("Admin"));
    const QCommandLineOption passwordFile(QStringLiteral("password-file"),
                                          QStringLiteral("File whose first line is the password."),
                                          QStringLiteral("FILE"));
    parser.addOptions({name, host, user, passwordFile});
    parser.process(app);
    if (!parser.isSet(name) || !parser.isSet(host) || !parser.isSet(passwordFile)) {
        say(QStringLiteral("usage: bookmarktool --name NAME --host HOST:PORT --user USER --password-file FILE"));
        return 2;
    }
    QFile file(parser.value(passwordFile));
    if (!file.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("cannot read %1").arg(file.fileName()));
        return 1;
    }
    const QString password = QString::fromUtf8(file.readLine()).trimmed();

    // The launcher's own settings root and bookmark folder.
    kont()->m_registryRoot = QStringLiteral("/AdminExe");
    const QString folder = VSApplication::getBookmarkPath();
    if (folder.isEmpty()) {
        say(QStringLiteral("no bookmark folder in $HOME"));
        return 1;
    }
    kont()->save(QStringLiteral("bookmarkDirPath"), folder);
    const Bookmark bookmark(parser.value(name), postbayProductId, parser.value(host), parser.value(user),
                            password, true);
    if (!bookmark.saveFile()) {
        say(QStringLiteral("the bookmark could not be written to %1").arg(folder));
        return 1;
    }
    return 0;
}
