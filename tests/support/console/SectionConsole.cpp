/*
 * Keeps one simulated server across many console tests and answers the dialogs they raise. start()
 * must succeed before init(), which restores the sample rows and the default answers and makes a
 * new recorder and console; cleanup() drops those two and leaves the server running. During a
 * test, dialog requests reach answer() through the recorder, while sent(), changes() and stored()
 * read from the server what the console did.
 */
#include "SectionConsole.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "FDlgConnect.h"
#include "GFormDialog.h"
#include "GWndIPGroup.h"
#include "MailWindow.h"
#include "StandInTrust.h"
#include "UtGlobals.h"
#include "UtKontainer.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

SectionConsole::SectionConsole(QStringList tables, const QString &statements)
    : m_tables(std::move(tables))
    , m_statements(statements, QRegularExpression::CaseInsensitiveOption)
{
}

SectionConsole::~SectionConsole() = default;

bool SectionConsole::start()
{
    sim = std::make_unique<AdminSimFixture>();
    QString error;
    if (!sim->start(&error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    trustStandIn(sim->certificatePath());
    kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
    return true;
}

void SectionConsole::init()
{
    sim->clearFaults();
    for (const QString &t : m_tables)
        QVERIFY2(sim->engine().clearTable(t), qPrintable(t));
    QString error;
    // A failed check returns from init() here, before the new console is made, so cleanup() has to
    // cope with a null one.
    QVERIFY2(sim->engine().fillSampleData(&error), qPrintable(error));
    boxAnswers.clear();
    defaultAnswer = QMessageBox::Ok;
    lossAnswer = LossAnswer::Cancel;
    lossDialogs = 0;
    forgetAnswers();
    seam = std::make_unique<SeamRecorder>();
    seam->answer = [this](const UtDialogRequest &r) { return answer(r); };
    console = std::make_unique<ConsoleOnFixture>(*sim);
}

void SectionConsole::cleanup()
{
    // The console owns the connection, so this has to happen before console.reset() destroys it.
    if (DBConn *conn = utDB())
        conn->ctrl()->clear();
    if (console)
        console->close();
    // The recorder goes last, so it is still there for a dialog raised while the console is torn
    // down.
    console.reset();
    seam.reset();
}

UtDialogAnswer SectionConsole::answer(const UtDialogRequest &r)
{
    UtDialogAnswer a;
    if (r.kind == UtDialogRequest::Modal) {
        // Returned whatever happens below; the effect a test wants comes from clicks or calls on
        // the dialog itself.
        a.result = QDialog::Rejected;
        if (auto *loss = qobject_cast<FDlgConnect *>(r.dialog)) {
            ++lossDialogs;
            switch (lossAnswer) {
            case LossAnswer::Cancel:
                loss->m_btnCancel->click();
                break;
            case LossAnswer::Reconnect:
                (loss->m_btnReconnect->isHidden() ? loss->m_btnOk : loss->m_btnReconnect)->click();
                break;
            case LossAnswer::ApplyAndReconnect:
                loss->m_btnOk->click();
                break;
            }
            return a;
        }
        answerModal(r.dialog);
        return a;
    }
    // With Yes and No queued and Ok as the default, three boxes in a row get Yes, No and Ok.
    a.button = boxAnswers.isEmpty() ? defaultAnswer : boxAnswers.takeFirst();
    return a;
}

QWidget *SectionConsole::openSection(int id, bool readOnly)
{
    if (!console->open(readOnly))
        return nullptr;
    return console->openSection(id);
}

void SectionConsole::enter(QLineEdit *edit, const QString &text, bool keyByKey)
{
    if (!keyByKey) {
        edit->setText(text);
        return;
    }
    // The old text is erased by a key of its own, since an empty `text` types nothing and would
    // leave it standing.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

DBCtrl *SectionConsole::ctrl()
{
    return utDB()->ctrl();
}

void SectionConsole::apply()
{
    console->window()->slotApplyClicked();
}

void SectionConsole::reset()
{
    console->window()->slotResetClicked();
}

int SectionConsole::boxes() const
{
    return seam->count(UtDialogRequest::Message) + seam->count(UtDialogRequest::Choice);
}

QStringList SectionConsole::boxTexts() const
{
    QStringList out;
    for (const UtDialogRequest &r : seam->requests)
        if (r.kind == UtDialogRequest::Message || r.kind == UtDialogRequest::Choice)
            out << r.text;
    return out;
}

QStringList SectionConsole::sent() const
{
    QStringList out;
    // Grouped by session, not by time: if session 1 sends A and C and session 2 sends B in
    // between, the result is A, C, B.
    for (quint32 session : sim->statementSessions())
        for (const QString &s : sim->statements(session))
            if (m_statements.match(s).hasMatch())
                out << s;
    return out;
}

QStringList SectionConsole::changes() const
{
    QStringList out;
    // A select counts only when it matches changingCalls. The empty pattern is ruled out first,
    // because it would match every statement.
    for (const QString &s : sent())
        if (!s.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)
            || (!changingCalls.pattern().isEmpty() && changingCalls.match(s).hasMatch()))
            out << s;
    return out;
}

QString SectionConsole::stored(const QString &table, const QString &column) const
{
    const SimResult r = sim->rows(table);
    for (int c = 0; c < r.columns.size(); ++c)
        if (r.columns.at(c).name.compare(column, Qt::CaseInsensitive) == 0 && !r.rows.isEmpty())
            return r.rows.first().at(c).toString();
    return QStringLiteral("<none>");
}

void SectionConsole::store(const QString &table, const QString &column, const QString &value)
{
    QString error;
    QVERIFY2(sim->engine().updateRows(table, {{column, value}}, &error), qPrintable(error));
}

std::function<void(GFormDialog<GWndIPGroup> *)> SectionConsole::groupEditorCreates(const QString &group, int entries)
{
    // Name and number are captured by value, because the handler runs after this method has
    // returned. With 3 entries it adds three rows under one Name, their values ending in 1, 2 and
    // 3.
    return [this, group, entries](GFormDialog<GWndIPGroup> *dialog) {
        for (int i = 0; i < entries; ++i) {
            QString error;
            QVERIFY2(sim->engine().insertRow(QStringLiteral("IpAccessList"),
                                             {{QStringLiteral("Name"), group},
                                              {QStringLiteral("Value"), QStringLiteral("10.9.9.%1").arg(i + 1)}},
                                             &error),
                     qPrintable(error));
        }
        // Reached only when every insert worked, as a failed check leaves the handler early.
        dialog->m_applied = true;
    };
}
