#include "TestMain.h"

#include "Scheduler.h"
#include "StoreBackupSchedule.h"
#include "get_auth_types.h"

#include <QTranslator>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_texttranslation {

namespace {

// A translator with a few German entries of the general context.
class GermanEntries : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int) const override
    {
        if (qstrcmp(context, "QObject") != 0)
            return QString();
        const QByteArray source(sourceText);
        const QByteArray comment(disambiguation);
        if (source == "Sunday" && comment.isEmpty())
            return QStringLiteral("Sonntag");
        if (source == "Full" && comment == "Backup type")
            return QStringLiteral("Vollständig");
        if (source == "Linux PAM")
            return QStringLiteral("Linux-PAM");
        return QString();
    }

    bool isEmpty() const override { return false; }
};

} // namespace

// The texts of this test are built here for the first time in the process,
// so the translator installed first is the one they are built with.
class TestTextTranslation : public QObject
{
    Q_OBJECT

    GermanEntries german;

private slots:
    void initTestCase() { QVERIFY(QCoreApplication::installTranslator(&german)); }

    void builtOnceWithTheInstalledTranslator()
    {
        QCOMPARE(StoreBackupSchedule::textDay(StoreBackupSchedule::Sunday), QStringLiteral("Sonntag"));
        // The backup type is looked up with its translator comment.
        QCOMPARE(StoreBackupSchedule::textType(StoreBackupSchedule::Full), QStringLiteral("Vollständig"));
        // Entries the translator lacks stay English.
        QCOMPARE(StoreBackupSchedule::textDay(StoreBackupSchedule::Monday), QStringLiteral("Monday"));
        QCOMPARE(Scheduler::textActionPop3(), QStringLiteral("Download POP3"));
        QCOMPARE(get_auth_types::transAuth("Linux PAM"), QStringLiteral("Linux-PAM"));

        // A later change of language does not reach kept texts; the method
        // names are translated on every call and follow it.
        QVERIFY(QCoreApplication::removeTranslator(&german));
        QCOMPARE(StoreBackupSchedule::textDay(StoreBackupSchedule::Sunday), QStringLiteral("Sonntag"));
        QCOMPARE(StoreBackupSchedule::textType(StoreBackupSchedule::Full), QStringLiteral("Vollständig"));
        QCOMPARE(get_auth_types::transAuth("Linux PAM"), QStringLiteral("Linux PAM"));
    }
};

VARDO_TEST_MAIN(TestTextTranslation)
} // namespace tst_texttranslation
#include "tst_texttranslation.moc"
