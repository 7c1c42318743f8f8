/*
 * Checks how UtRegional finds translation and help files by language, trims a list of languages to
 * those installed, and compares the version markers of a translation with stored ones. File
 * searches run in a throwaway program folder that makeTree builds and enters in m_regional. Marker
 * checks write to the shared kont() and install a translator for the whole application, so cleanup
 * undoes both after each row. Trace messages reach m_traces through the shared UtDebugObject,
 * connected once for the whole run. What depends on the locale of a process is asked of a second
 * program, started with a prepared environment.
 */
#include "TestMain.h"

#include "UtDebugObject.h"
#include "UtKontainer.h"
#include "UtLanguage.h"
#include "UtRegional.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_regional {

namespace {

// One trace message as a test compares it. The time that slotDebug also receives is not kept.
struct Traced
{
    UtDebugObject::MessageType type;
    QString text;
    int level;
};

// Keeps the messages in order of arrival, so a test can compare them by index.
class TraceRecorder : public QObject
{
    Q_OBJECT

public:
    QList<Traced> messages;

public slots:
    void slotDebug(int level, UtDebugObject::MessageType type, const QString &text,
                   const QDateTime &)
    {
        // The braces follow the field order of Traced, type, text, level, which is not the order
        // of the parameters.
        messages.append({type, text, level});
    }
};

// This array and the two after it run in parallel: one index means the same component in all
// three, and 5 is the library "gui". A new component needs its entry at the same place in each,
// and the loops that count to 7 have to follow.
const char *const markerKeys[] = {
    utKontTsVersionLibutils, utKontTsVersionLibdb,    utKontTsVersionLibcomponent,
    utKontTsVersionLibplugin, utKontTsVersionLibframe, utKontTsVersionLibgui,
    utKontTsVersionApp,
};
// These names serve twice: as the context in which a marker is looked up in the translation, and
// as the text before the equals sign in the messages of checkTranslation.
const char *const markerContexts[] = {
    "_TS_VERSION_LIBUTILS", "_TS_VERSION_LIBDB",    "_TS_VERSION_LIBCOMPONENT",
    "_TS_VERSION_LIBPLUGIN", "_TS_VERSION_LIBFRAME", "_TS_VERSION_LIBGUI",
    "_TS_VERSION_APP",
};
// The markers the product stores; the test translation is current for all
// but the library "gui", whose translation was made for 5.9.20.0.
const char *const markerValues[] = {
    "5.9.23.0", "5.7.20.0", "5.5.13.0", "5.10.17.0", "5.10.17.0", "5.9.21.0", "5.10.17.0",
};

void storeMarkers()
{
    for (int i = 0; i < 7; ++i)
        kont()->save(QLatin1String(markerKeys[i]), QString::fromLatin1(markerValues[i]));
}

} // namespace

class TestRegional : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared by all tests. Its m_appDir names the tree of the latest makeTree, which cleanup
    // deletes, so each test that searches for files must build its own tree first.
    UtRegional m_regional;
    TraceRecorder m_traces;
    // QCoreApplication does not take ownership of an installed translator, so it is kept here
    // while in use. Null when the row needs no translation.
    std::unique_ptr<QTranslator> m_translator;

    // Files (and folders, written with a trailing "/") below the program
    // folder; "-translations" or "-help" leave that folder out altogether.
    void makeTree(const QStringList &entries)
    {
        // The X characters are replaced to make a new, unique folder. QTemporaryDir deletes its
        // folder and the contents when it is destroyed.
        m_dir = std::make_unique<QTemporaryDir>(vardoTestHome() + QStringLiteral("/app-XXXXXX"));
        QVERIFY(m_dir->isValid());
        QDir root(m_dir->path());
        // Both folders are made before any entry, because opening a file for writing creates the
        // file but not the folder it is in.
        for (const char *folder : {"translations", "help"}) {
            if (!entries.contains(QLatin1Char('-') + QLatin1String(folder)))
                QVERIFY(root.mkpath(QLatin1String(folder)));
        }
        for (const QString &e : entries) {
            if (e.startsWith(QLatin1Char('-')))
                continue;
            // This gives a folder whose name looks like a translation, such as
            // translations/X305.de.qm/, which the searches must pass over.
            if (e.endsWith(QLatin1Char('/'))) {
                QVERIFY(root.mkpath(e));
                continue;
            }
            QFile f(root.filePath(e));
            // Opening for writing is enough to create the file, and f closes it at the end of the
            // loop body. It stays empty, as the searches go by name and not by content.
            QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(e));
        }
        m_regional.m_appDir = m_dir->path();
    }

    // Turns an expected name from a table into the full path the searches return. Empty stays
    // null, meaning that nothing is found; joined to the folder it would name the folder itself.
    QString path(const QString &relative) const
    {
        return relative.isEmpty() ? QString() : QDir(m_dir->path()).absoluteFilePath(relative);
    }

    void installTranslation()
    {
        m_translator = std::make_unique<QTranslator>();
        QVERIFY(m_translator->load(QStringLiteral(MARKERS_QM)));
        QVERIFY(QCoreApplication::installTranslator(m_translator.get()));
    }

    // Runs the helper program under one locale and returns what it prints. The environment is
    // handed over at the start of a process, so each locale gets a process of its own.
    QByteArray runPeer(const QString &localeVariable, const QString &locale,
                       const QString &appName)
    {
        QProcess peer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These variables outrank one another: LC_ALL beats LC_MESSAGES, which beats LANG. One
        // left over from the tester's shell could hide the variable under test, so all four go
        // before the one is set.
        for (const char *v : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            env.remove(QLatin1String(v));
        env.insert(localeVariable, locale);
        peer.setProcessEnvironment(env);
        peer.start(QStringLiteral(REGIONAL_PEER), {m_dir->path(), appName});
        // waitForFinished is also false when the program could not be started. The text returned
        // then equals no expected output, so the caller's comparison fails and shows why.
        if (!peer.waitForFinished(20000) || peer.exitCode() != 0)
            return "peer failed";
        return peer.readAllStandardOutput();
    }

private slots:
    // The connection stays for the whole run, so messages that other tests cause are recorded too.
    // That is why init empties the list before each row.
    void initTestCase()
    {
        UtDebugObject::s_instance->connectTo(&m_traces);
        UtDebugObject::s_instance->setForward(true);
    }

    // Ends the connection while m_traces still exists.
    void cleanupTestCase() { UtDebugObject::s_instance->disconnectFrom(&m_traces); }

    void init() { m_traces.messages.clear(); }

    // Qt Test calls this after each row, also after a failed one. Without it a stored language
    // would reach the next row, and appLanguages and the row with the unset language, which start
    // from the defaults, would fail.
    void cleanup()
    {
        if (m_translator) {
            // The translator is taken out of the application before it is deleted, so the
            // application is not left holding it.
            QCoreApplication::removeTranslator(m_translator.get());
            m_translator.reset();
        }
        for (const char *key : markerKeys)
            kont()->remove(QLatin1String(key));
        for (const char *key : {utKontAppLanguage, utKontPreferredLanguage1, utKontPreferredLanguage2})
            kont()->remove(QLatin1String(key));
        m_dir.reset();
    }

    // The first language is tried, then the second, and then the search ends without a result.
    // English as first language ends it at once, even if there is a file for English or for the
    // second language.
    void findTranslation_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("lang1");
        QTest::addColumn<QString>("lang2");
        QTest::addColumn<QString>("expected");
        const QString de = QStringLiteral("translations/X305.de.qm");
        const QString fr = QStringLiteral("translations/X305.fr.qm");
        const QString en = QStringLiteral("translations/X305.en.qm");
        QTest::newRow("first language") << QStringList{de, fr} << "de" << "fr" << de;
        QTest::newRow("English gives none, even with a file")
            << QStringList{en, de} << "en" << "de" << QString();
        QTest::newRow("second language when the first is missing")
            << QStringList{fr} << "de" << "fr" << fr;
        QTest::newRow("neither present") << QStringList{QStringLiteral("translations/X305.cs.qm")}
                                         << "de" << "fr" << QString();
        QTest::newRow("English is no fallback") << QStringList{en} << "de" << "fr" << QString();
        // Case is ignored in the extension alone; the application name and the language code must
        // match exactly. The result carries the name as it stands on the disk.
        QTest::newRow("extension in capitals counts")
            << QStringList{QStringLiteral("translations/X305.de.QM")} << "de" << "fr"
            << QStringLiteral("translations/X305.de.QM");
        QTest::newRow("base name differing in case does not")
            << QStringList{QStringLiteral("translations/x305.de.qm"),
                           QStringLiteral("translations/X305.DE.qm")}
            << "de" << "fr" << QString();
        QTest::newRow("another application's file")
            << QStringList{QStringLiteral("translations/Y305.de.qm")} << "de" << "fr" << QString();
        // The last entry has the right name in the wrong folder, so the folder is tested along
        // with the extension.
        QTest::newRow("other extensions")
            << QStringList{QStringLiteral("translations/X305.de.chm"),
                           QStringLiteral("translations/X305.de.ts"), QStringLiteral("help/X305.de.qm")}
            << "de" << "fr" << QString();
        QTest::newRow("a folder named like the file")
            << QStringList{QStringLiteral("translations/X305.de.qm/")} << "de" << "fr" << QString();
        QTest::newRow("missing folder") << QStringList{QStringLiteral("-translations")} << "de"
                                        << "fr" << QString();
    }

    void findTranslation()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, lang1);
        QFETCH(QString, lang2);
        QFETCH(QString, expected);
        makeTree(entries);
        // The application name is passed with its dot; the language code follows it directly in
        // the file name, as in X305.de.qm.
        const QString found = m_regional.findTranslation(QStringLiteral("X305."), lang1, lang2);
        QCOMPARE(found, path(expected));
        // QCOMPARE takes an empty string and a null one as equal, so the null result is asked for
        // separately.
        QCOMPARE(found.isNull(), expected.isEmpty());
    }

    // Help has a last resort that translations lack: first language, second language, then
    // English. With de and fr wanted and just English and Czech present, English is found; with
    // Czech alone the result is null. English as first language is an ordinary hit here.
    void findHelp_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("lang1");
        QTest::addColumn<QString>("lang2");
        QTest::addColumn<QString>("expected");
        const QString de = QStringLiteral("help/X305.de.chm");
        const QString fr = QStringLiteral("help/X305.fr.chm");
        const QString en = QStringLiteral("help/X305.en.chm");
        QTest::newRow("English first gives the English help")
            << QStringList{en, de} << "en" << "de" << en;
        QTest::newRow("first language") << QStringList{en, de, fr} << "de" << "fr" << de;
        QTest::newRow("second language before English") << QStringList{en, fr} << "de" << "fr" << fr;
        QTest::newRow("English fallback") << QStringList{en, QStringLiteral("help/X305.cs.chm")}
                                          << "de" << "fr" << en;
        QTest::newRow("nothing fits") << QStringList{QStringLiteral("help/X305.cs.chm")} << "de"
                                      << "fr" << QString();
        QTest::newRow("extension in capitals counts")
            << QStringList{QStringLiteral("help/X305.de.CHM")} << "de" << "fr"
            << QStringLiteral("help/X305.de.CHM");
        // Each entry is right in one respect only: the first has the folder of help but not the
        // extension, the second the extension but not the folder.
        QTest::newRow("translations are not help")
            << QStringList{QStringLiteral("help/X305.de.qm"), QStringLiteral("translations/X305.en.chm")}
            << "de" << "fr" << QString();
        QTest::newRow("missing folder") << QStringList{QStringLiteral("-help")} << "de" << "fr"
                                        << QString();
    }

    void findHelp()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, lang1);
        QFETCH(QString, lang2);
        QFETCH(QString, expected);
        makeTree(entries);
        const QString found = m_regional.findHelp(QStringLiteral("X305."), lang1, lang2);
        QCOMPARE(found, path(expected));
        QCOMPARE(found.isNull(), expected.isEmpty());
    }

    // English is kept whether or not it has a file, as it needs no translation. Any other language
    // stays only if a translation file for it is present, and the folder itself may be missing.
    void filterLangs_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("appName");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("kept");
        const QStringList enDeCs{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("cs")};
        QTest::newRow("only German installed")
            << QStringList{QStringLiteral("translations/X305.de.qm")} << "X305." << enDeCs
            << QStringList{QStringLiteral("en"), QStringLiteral("de")};
        QTest::newRow("missing folder") << QStringList{QStringLiteral("-translations")} << "X305."
                                        << enDeCs << QStringList{QStringLiteral("en")};
        // Without a name the files of all applications count together: X305 brings de and Y305
        // brings cs.
        QTest::newRow("empty name counts every application")
            << QStringList{QStringLiteral("translations/X305.de.qm"),
                           QStringLiteral("translations/Y305.cs.qm")}
            << "" << enDeCs << enDeCs;
        QTest::newRow("only the named application")
            << QStringList{QStringLiteral("translations/Y305.de.qm"),
                           QStringLiteral("translations/X305.cs.qm")}
            << "X305." << enDeCs << QStringList{QStringLiteral("en"), QStringLiteral("cs")};
        // The code must fill the whole part between name and extension, so deu is not taken for
        // de. The next row asks the same without a name, where no fixed beginning marks where the
        // code starts.
        QTest::newRow("three-letter code is not German")
            << QStringList{QStringLiteral("translations/X305.deu.qm")} << "X305." << enDeCs
            << QStringList{QStringLiteral("en")};
        QTest::newRow("three-letter code, any application")
            << QStringList{QStringLiteral("translations/X305.deu.qm")} << "" << enDeCs
            << QStringList{QStringLiteral("en")};
        QTest::newRow("extension in capitals counts")
            << QStringList{QStringLiteral("translations/X305.cs.QM")} << "X305." << enDeCs
            << QStringList{QStringLiteral("en"), QStringLiteral("cs")};
        QTest::newRow("not a translation")
            << QStringList{QStringLiteral("translations/X305.de.chm"),
                           QStringLiteral("translations/X305.cs.qm/")}
            << "X305." << enDeCs << QStringList{QStringLiteral("en")};
        // Languages are removed in place and never sorted: de drops out, and cs stays before en.
        QTest::newRow("order kept, English wherever it stands")
            << QStringList{QStringLiteral("translations/X305.cs.qm")} << "X305."
            << QStringList{QStringLiteral("de"), QStringLiteral("cs"), QStringLiteral("en")}
            << QStringList{QStringLiteral("cs"), QStringLiteral("en")};
    }

    void filterLangs()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, appName);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, kept);
        makeTree(entries);
        QList<UtRegional::LANG> langs;
        // The name is built from the code, so the loop below can see that each language kept its
        // own name when others were removed from the list.
        for (const QString &code : offered)
            langs.append({code, QStringLiteral("name of ") + code});
        m_regional.filterLangs(langs, appName);
        QStringList codes;
        for (const UtRegional::LANG &l : std::as_const(langs)) {
            codes.append(l.code);
            QCOMPARE(l.name, QStringLiteral("name of ") + l.code);
        }
        QCOMPARE(codes, kept);
    }

    // A language that is offered must also be found. Of the three, only cs stays: deu is not de,
    // and the French file belongs to Y305. English is left out of the list, since it would be kept
    // while findTranslation gives null for it.
    void filterLangsAgreesWithFindTranslation()
    {
        makeTree({QStringLiteral("translations/X305.deu.qm"), QStringLiteral("translations/X305.cs.qm"),
                  QStringLiteral("translations/Y305.fr.qm")});
        QList<UtRegional::LANG> langs{{QStringLiteral("de"), {}}, {QStringLiteral("cs"), {}},
                                      {QStringLiteral("fr"), {}}};
        m_regional.filterLangs(langs, QStringLiteral("X305."));
        // Every language still offered has a translation that is found.
        for (const UtRegional::LANG &l : std::as_const(langs))
            QVERIFY2(!m_regional.findTranslation(QStringLiteral("X305."), l.code, l.code).isNull(),
                     qPrintable(l.code));
        // An empty list would pass the loop above without a single check.
        QCOMPARE(langs.size(), 1);
    }

    // The column local keeps the case of the locale name and pref1 is in lower case, which the C
    // locale shows with C and c. The tree has no French help, so fr gets the English one, and C
    // matches no translation.
    void localeOfTheProcess_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("local");
        QTest::addColumn<QByteArray>("pref1");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("help");
        QTest::newRow("de_DE.UTF-8") << "LC_ALL" << "de_DE.UTF-8" << QByteArray("de")
                                     << QByteArray("de") << "translations/X305.de.qm"
                                     << "help/X305.de.chm";
        QTest::newRow("fr through LANG") << "LANG" << "fr_FR.UTF-8" << QByteArray("fr")
                                         << QByteArray("fr") << "translations/X305.fr.qm"
                                         << "help/X305.en.chm";
        QTest::newRow("C") << "LC_ALL" << "C" << QByteArray("C") << QByteArray("c") << QString()
                           << "help/X305.en.chm";
    }

    void localeOfTheProcess()
    {
        QFETCH(QString, variable);
        QFETCH(QString, locale);
        QFETCH(QByteArray, local);
        QFETCH(QByteArray, pref1);
        QFETCH(QString, translation);
        QFETCH(QString, help);
        makeTree({QStringLiteral("translations/X305.de.qm"), QStringLiteral("translations/X305.fr.qm"),
                  QStringLiteral("help/X305.de.chm"), QStringLiteral("help/X305.en.chm")});
        // The peer prints four lines in this order, with paths in the local 8-bit encoding. A file
        // that is not found leaves nothing after the equals sign. The output is compared byte for
        // byte, so a change in the peer's format must be repeated here.
        const QByteArray expected = "local=" + local + "\npref1=" + pref1 + "\ntranslation="
            + path(translation).toLocal8Bit() + "\nhelp=" + path(help).toLocal8Bit() + "\n";
        QCOMPARE(runPeer(variable, locale, QStringLiteral("X305.")), expected);
    }

    // The language is the part before the underscore, or the whole name when there is none. Its
    // case is kept; lowering it is left to the callers, as utAppPrefLanguage1 does.
    void languageOfLocaleName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("language");
        QTest::newRow("de_DE") << "de_DE" << "de";
        QTest::newRow("case kept") << "DE_de" << "DE";
        QTest::newRow("C") << "C" << "C";
        QTest::newRow("empty") << "" << "";
    }

    void languageOfLocaleName()
    {
        QFETCH(QString, name);
        QFETCH(QString, language);
        QCOMPARE(UtRegional::languageOfLocaleName(name), language);
    }

    // The first three lines need the settings to be unset: then the application language is en and
    // both preferred languages follow the locale of the process. Stored values come back in lower
    // case, so DE gives de.
    void appLanguages()
    {
        QCOMPARE(utAppLanguage(), QStringLiteral("en"));
        QCOMPARE(utAppPrefLanguage1(), UtRegional::getLocalLanguage().toLower());
        QCOMPARE(utAppPrefLanguage2(), UtRegional::getLocalLanguage().toLower());
        kont()->save(QLatin1String(utKontAppLanguage), QStringLiteral("DE"));
        kont()->save(QLatin1String(utKontPreferredLanguage1), QStringLiteral("Fr"));
        kont()->save(QLatin1String(utKontPreferredLanguage2), QStringLiteral("cs"));
        QCOMPARE(utAppLanguage(), QStringLiteral("de"));
        QCOMPARE(utAppPrefLanguage1(), QStringLiteral("fr"));
        QCOMPARE(utAppPrefLanguage2(), QStringLiteral("cs"));
    }

    // Four cases for each of seven markers, plus one row, make 29. English counts as current with
    // or without a translation. German needs a translation whose marker equals the stored one,
    // which fails for index 5 alone.
    void markerTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("translation");
        QTest::addColumn<int>("marker");
        QTest::addColumn<bool>("current");
        for (int i = 0; i < 7; ++i) {
            const QByteArray c = markerContexts[i];
            // The joined name is a temporary that lives to the end of the statement; this is
            // enough, as newRow copies it.
            QTest::newRow(("English, no translation, " + c).constData()) << "en" << false << i << true;
            QTest::newRow(("English, translation, " + c).constData()) << "en" << true << i << true;
            QTest::newRow(("German, no translation, " + c).constData()) << "de" << false << i << false;
            QTest::newRow(("German, translation, " + c).constData()) << "de" << true << i << (i != 5);
        }
        QTest::newRow("unset language counts as English") << "" << false << 0 << true;
    }

    void markerTranslated()
    {
        QFETCH(QString, language);
        QFETCH(bool, translation);
        QFETCH(int, marker);
        QFETCH(bool, current);
        storeMarkers();
        // Nothing is saved for an empty language, so the row really tests the unset setting and
        // not a stored empty text.
        if (!language.isEmpty())
            kont()->save(QLatin1String(utKontAppLanguage), language);
        if (translation)
            installTranslation();
        QCOMPARE(utTsVersionTranslated(QLatin1String(markerContexts[marker]),
                                       QLatin1String(markerKeys[marker])),
                 current);
    }

    // The German rows of markerTranslated show that this marker is current in its own context.
    // Asked under another component's context it must fail, so one component's translation cannot
    // vouch for another.
    void markerInAnotherContextFails()
    {
        storeMarkers();
        kont()->save(QLatin1String(utKontAppLanguage), QStringLiteral("de"));
        installTranslation();
        // LIBUTILS' marker, asked in the context of LIBDB.
        QVERIFY(!utTsVersionTranslated(QLatin1String(markerContexts[1]),
                                       QLatin1String(markerKeys[0])));
    }

    void checkTranslation_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("guiMarker");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("alertAt"); // -1: every line is "code"
        QTest::newRow("one library outdated") << "de" << "5.9.21.0" << false << 5;
        QTest::newRow("all current") << "de" << "5.9.20.0" << true << -1;
        QTest::newRow("English counts as current") << "en" << "5.9.21.0" << true << -1;
    }

    void checkTranslation()
    {
        QFETCH(QString, language);
        QFETCH(QString, guiMarker);
        QFETCH(bool, result);
        QFETCH(int, alertAt);
        storeMarkers();
        // Replaces the entry that storeMarkers has just written, so it must come after that call.
        kont()->save(QLatin1String(utKontTsVersionLibgui), guiMarker);
        kont()->save(QLatin1String(utKontAppLanguage), language);
        installTranslation();
        // The preparations above may leave messages of their own; just those of checkTranslation
        // are to be counted.
        m_traces.messages.clear();

        QCOMPARE(m_regional.checkTranslation(), result);
        // There is a message for each component even when one is outdated: the check does not stop
        // at the first mismatch.
        QCOMPARE(m_traces.messages.size(), 7);
        for (int i = 0; i < 7; ++i) {
            const Traced &t = m_traces.messages.at(i);
            const QString value = i == 5 ? guiMarker : QString::fromLatin1(markerValues[i]);
            // The text shows the stored marker and not the one in the translation, for example
            // _TS_VERSION_LIBGUI=5.9.21.0.
            QCOMPARE(t.text, QLatin1String(markerContexts[i]) + QLatin1Char('=') + value);
            QCOMPARE(t.type, i == alertAt ? UtDebugObject::MessageType::alert
                                          : UtDebugObject::MessageType::code);
            QCOMPARE(t.level, 14);
        }
    }

    // With no markers stored, a component counts as outdated and is not skipped: the check fails,
    // and each message is an alert with nothing after the equals sign, although a translation is
    // installed.
    void checkTranslationWithoutMarkers()
    {
        kont()->save(QLatin1String(utKontAppLanguage), QStringLiteral("de"));
        installTranslation();
        m_traces.messages.clear();
        QVERIFY(!m_regional.checkTranslation());
        QCOMPARE(m_traces.messages.size(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(m_traces.messages.at(i).text, QLatin1String(markerContexts[i]) + QLatin1Char('='));
            QCOMPARE(m_traces.messages.at(i).type, UtDebugObject::MessageType::alert);
        }
    }

    void appDirPath()
    {
        QCOMPARE(UtRegional::appDirPath(), QCoreApplication::applicationDirPath());
        QCOMPARE(UtRegional::appDirPath(true), QCoreApplication::applicationDirPath());
        // A new object is needed to see the initial null, because makeTree may already have set
        // the folder in m_regional.
        UtRegional fresh;
        QVERIFY(fresh.m_appDir.isNull());
    }
};

// The moc output included below serves both QObject classes of this source, TraceRecorder and
// TestRegional.
VARDO_TEST_MAIN(TestRegional)
} // namespace tst_regional
#include "tst_regional.moc"
