#include "TestMain.h"

#include "AliasesConsole.h"
#include "SectionSequence.h"
#include "UtKontainer.h"

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_aliassequences {

// Aliases used as in a working day: several actions in one session, each
// checked for what reached the server and what the list shows.
class TestAliasSequences : public QObject
{
    Q_OBJECT

    AliasesConsole s;
    AliasWnd *wnd = nullptr;

    static QString where(const QString &lhs, const QString &rhs)
    {
        return QStringLiteral(" where Lhs='%1' and Rhs='%2' and Domain='example.com'").arg(lhs, rhs);
    }
    static QString update(const QString &set, const QString &lhs, const QString &rhs)
    {
        return QStringLiteral("update Alias set ") + set + where(lhs, rhs);
    }
    static QString insert(const QString &lhs, const QString &rhs, const QString &description)
    {
        return QStringLiteral("insert Alias set Lhs='%1', Rhs='%2', Domain='example.com', Description='%3'")
            .arg(lhs, rhs, description);
    }
    static inline const QString formatQuestion = QStringLiteral(
        "<nobr>The email address should be specified in a correct format.</nobr><nobr><br>Do you want to correct the "
        "problem?</nobr>");

    // The dialog on the row showing `lhs` and `target` (Add when `lhs` is
    // empty), filled, its steps run inside it; left open, it is cancelled.
    SectionSequence::Action inDialog(SectionSequence &seq, const QString &lhs, const QString &target,
                                     std::function<QList<SectionSequence::Step>(AliasDlg *)> steps)
    {
        const QString name = lhs.isEmpty() ? QStringLiteral("Add") : QStringLiteral("Edit %1 to %2").arg(lhs, target);
        return SectionSequence::call(name, [this, &seq, lhs, target, steps] {
            int opened = s.aliasDialogs;
            s.aliasDialog = [&seq, steps](AliasDlg *d) {
                QVERIFY(AliasesConsole::filled(d));
                seq.run(steps(d));
                if (d->isVisible())
                    d->m_btnCancel->click();
            };
            if (lhs.isEmpty()) {
                wnd->add();
            } else {
                QTreeWidgetItem *it = AliasesConsole::row(wnd, lhs, target);
                QVERIFY2(it, qPrintable(lhs + QStringLiteral(" to ") + target));
                AliasesConsole::select(wnd, {it});
                wnd->selectionChanged();
                wnd->edit();
            }
            s.aliasDialog = nullptr;
            QCOMPARE(s.aliasDialogs, opened + 1);
        });
    }
    static QLineEdit *description(AliasDlg *d) { return d->m_edDesc; }
    static QLineEdit *address(AliasDlg *d) { return d->m_edAddress; }
    // One field of the row set in the dialog, then OK.
    SectionSequence::Action set(SectionSequence &seq, const QString &lhs, const QString &target,
                                QLineEdit *(*field)(AliasDlg *), const QString &text)
    {
        return inDialog(seq, lhs, target, [&seq, field, text](AliasDlg *d) {
            return QList<SectionSequence::Step>{{seq.typed(field(d), text), {}}, {seq.press(d->m_btnOK), {}}};
        });
    }
    SectionSequence::Action add(SectionSequence &seq, const QString &lhs, const QString &address,
                                const QString &description)
    {
        return inDialog(seq, QString(), QString(), [&seq, lhs, address, description](AliasDlg *d) {
            return QList<SectionSequence::Step>{{seq.typed(d->m_edAlias, lhs), {}},
                                                {seq.typed(d->m_edAddress, address), {}},
                                                {seq.typed(d->m_edDesc, description), {}},
                                                {seq.press(d->m_btnOK), {}}};
        });
    }
    SectionSequence::Action remove(const QString &lhs, const QString &target)
    {
        return SectionSequence::call(QStringLiteral("remove %1 to %2").arg(lhs, target), [this, lhs, target] {
            QTreeWidgetItem *it = AliasesConsole::row(wnd, lhs, target);
            QVERIFY2(it, qPrintable(lhs));
            AliasesConsole::select(wnd, {it});
            wnd->selectionChanged();
            wnd->remove();
        });
    }

    // The list shows, and the server holds, these rows among others
    // ("alias|deliver to|description"; "lhs|rhs|domain|description").
    SectionSequence::Check listed(const QString &cell, bool expected = true) const
    {
        return [this, cell, expected] {
            return AliasesConsole::cells(wnd).contains(cell) == expected
                       ? QString()
                       : QStringLiteral("the list %1 %2").arg(expected ? "lacks" : "still shows", cell);
        };
    }
    SectionSequence::Check held(const QString &lhs, const QString &rhs, const QString &description,
                                bool expected = true) const
    {
        return [this, lhs, rhs, description, expected] {
            const QString row = QStringList{lhs, rhs, QStringLiteral("example.com"), description}.join(u'|');
            return s.serverAliases().contains(row) == expected
                       ? QString()
                       : QStringLiteral("the server %1 %2").arg(expected ? "lacks" : "still holds", row);
        };
    }
    SectionSequence::Check count(qsizetype expected) const
    {
        return [this, expected] {
            return s.serverAliases().size() == expected
                       ? QString()
                       : QStringLiteral("the server holds %1 aliases, expected %2").arg(s.serverAliases().size()).arg(expected);
        };
    }
    static SectionSequence::Check open(QDialog *d, bool expected)
    {
        return [d, expected] {
            return d->isVisible() == expected ? QString()
                                              : expected ? QStringLiteral("the dialog closed")
                                                         : QStringLiteral("the dialog stayed open");
        };
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.prepare();
        kont()->saveReg(QStringLiteral("Other/dfl/seldomain"), QStringLiteral("example.com"));
        wnd = s.open();
        QVERIFY(wnd);
        s.sim->clearStatements();
    }
    void cleanup()
    {
        wnd = nullptr;
        s.cleanup();
    }

    // The description edited, Applied, edited again (a new text, back to
    // the text shown at fill time, cleared), each Applied.
    void descriptionEditedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Aliases"), QStringLiteral("description edited again"));
        const QString key = where("tickets", "|helpdesk");
        seq.run({
            {set(seq, "tickets", "plugin Help desk tickets", description, "first"), {}, {},
             {SectionSequence::pending(true), listed("tickets|plugin Help desk tickets|first")}},
            {seq.apply(), {"update Alias set Description='first'" + key}, {},
             {held("tickets", "|helpdesk", "first"), SectionSequence::pending(false)}},
            {set(seq, "tickets", "plugin Help desk tickets", description, "second"), {}},
            {seq.apply(), {"update Alias set Description='second'" + key}, {}, {held("tickets", "|helpdesk", "second")}},
            {set(seq, "tickets", "plugin Help desk tickets", description, "Help desk"), {}},
            {seq.apply(), {"update Alias set Description='Help desk'" + key}, {}, {held("tickets", "|helpdesk", "Help desk")}},
            {set(seq, "tickets", "plugin Help desk tickets", description, QString()), {}},
            {seq.apply(), {"update Alias set Description=''" + key}, {},
             {held("tickets", "|helpdesk", QString()), listed("tickets|plugin Help desk tickets|")}},
            {seq.apply(), {}},
        });
    }

    // The target, part of the row's key, changed and Applied, then changed
    // again and back to the target shown at fill time: each update finds
    // the row by the target the server holds at that moment.
    void targetChangedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Aliases"), QStringLiteral("target changed again"));
        const QString original = QStringLiteral("loop-b@example.com");
        seq.run({
            {set(seq, "loop-a", original, address, "first@example.com"), {}, {},
             {listed("loop-a|first@example.com|Chain")}},
            {seq.apply(), {update("Rhs='first@example.com'", "loop-a", original)}, {},
             {held("loop-a", "first@example.com", "Chain"), held("loop-a", original, "Chain", false)}},
            {set(seq, "loop-a", "first@example.com", address, "second@example.com"), {}},
            {seq.apply(), {update("Rhs='second@example.com'", "loop-a", "first@example.com")}, {},
             {held("loop-a", "second@example.com", "Chain"), held("loop-a", "first@example.com", "Chain", false)}},
            {set(seq, "loop-a", "second@example.com", address, original), {}},
            {seq.apply(), {update("Rhs='loop-b@example.com'", "loop-a", "second@example.com")}, {},
             {held("loop-a", original, "Chain"), count(8), listed("loop-a|loop-b@example.com|Chain")}},
            // The row, found by its present key, still takes an edit.
            {set(seq, "loop-a", original, description, "back"), {}},
            {seq.apply(), {update("Description='back'", "loop-a", original)}, {}, {held("loop-a", original, "back")}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the list shows what the server
    // holds; then another row's description alone.
    void resetThenAnotherField()
    {
        SectionSequence seq(s, QStringLiteral("Aliases"), QStringLiteral("Reset, then another field"));
        seq.run({
            {set(seq, "loop-a", "loop-b@example.com", address, "moved@example.com"), {}},
            {remove("office", QStringLiteral("#public@example.com/Z\u00fcrich office")), {}},
            {seq.reset(), {}, {},
             {listed("loop-a|loop-b@example.com|Chain"), listed("loop-a|moved@example.com|Chain", false),
              listed(QStringLiteral("office|#public@example.com/Z\u00fcrich office|Office folder")),
              SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {count(8), held("loop-a", "loop-b@example.com", "Chain")}},
            {set(seq, "tickets", "plugin Help desk tickets", description, "desk"), {}},
            {seq.apply(), {update("Description='desk'", "tickets", "|helpdesk")}, {},
             {held("tickets", "|helpdesk", "desk"), held("loop-a", "loop-b@example.com", "Chain")}},
            // Reset after that Apply keeps what was applied.
            {seq.reset(), {}, {}, {listed("tickets|plugin Help desk tickets|desk")}},
            {seq.apply(), {}},
        });
    }

    // OK refused for a key in use (letter case aside), then for an address
    // in a wrong format (the administrator corrects it); each correction
    // keeps what was entered; then OK and Apply.
    void refusedDialogThenCorrected()
    {
        SectionSequence seq(s, QStringLiteral("Aliases"), QStringLiteral("refused alias dialog, corrected"));
        seq.run({
            {inDialog(seq, QString(), QString(),
                      [&](AliasDlg *d) {
                          const auto kept = [&](const QString &address) {
                              return QList<SectionSequence::Check>{
                                  open(d, true), SectionSequence::text(d->m_edAlias, "INFO"),
                                  SectionSequence::text(d->m_edAddress, address),
                                  SectionSequence::text(d->m_edDesc, "front desk"), SectionSequence::pending(false)};
                          };
                          return QList<SectionSequence::Step>{
                              {seq.typed(d->m_edAlias, "INFO"), {}},
                              {seq.typed(d->m_edAddress, "Office@Example.COM"), {}},
                              {seq.typed(d->m_edDesc, "front desk"), {}},
                              {seq.press(d->m_btnOK), {}, {"This item is already defined."}, kept("Office@Example.COM")},
                              {seq.typed(d->m_edAddress, "front"), {}},
                              {seq.answer(QMessageBox::Yes), {}},
                              {seq.press(d->m_btnOK), {}, {formatQuestion}, kept("front")},
                              {seq.typed(d->m_edAddress, "front@example.com"), {}},
                              {seq.press(d->m_btnOK), {}, {}, {open(d, false)}},
                          };
                      }),
             {}, {}, {listed("INFO|front@example.com|front desk"), SectionSequence::pending(true)}},
            {seq.apply(), {insert("INFO", "front@example.com", "front desk")}, {},
             {held("INFO", "front@example.com", "front desk"), held("info", "office@example.com", "General enquiries"),
              count(9), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // An edit refused for a target the alias already has (another row's
    // key), then Cancel: nothing changes; again, refused, corrected, OK:
    // the update finds the row by its stored key and carries the
    // corrected target and the description typed before the refusal.
    void refusedEditThenCorrected()
    {
        SectionSequence seq(s, QStringLiteral("Aliases"), QStringLiteral("refused edit, corrected"));
        const auto clash = [&](AliasDlg *d) {
            return QList<SectionSequence::Step>{
                {seq.typed(d->m_edDesc, "front"), {}},
                {seq.typed(d->m_edAddress, "Sales-Desk@example.com"), {}},
                {seq.press(d->m_btnOK), {}, {"This item is already defined."},
                 {open(d, true), SectionSequence::text(d->m_edAddress, "Sales-Desk@example.com"),
                  SectionSequence::text(d->m_edDesc, "front")}},
            };
        };
        seq.run({
            {inDialog(seq, "info", "office@example.com", clash), {}, {},
             {listed("info|office@example.com|General enquiries"), listed("info|sales-desk@example.com|General enquiries"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {inDialog(seq, "info", "office@example.com",
                      [&](AliasDlg *d) {
                          QList<SectionSequence::Step> steps = clash(d);
                          steps.append({seq.typed(d->m_edAddress, "front@example.com"), {}});
                          steps.append({seq.press(d->m_btnOK), {}, {}, {open(d, false)}});
                          return steps;
                      }),
             {}, {}, {listed("info|front@example.com|front"), listed("info|sales-desk@example.com|General enquiries")}},
            {seq.apply(), {update("Rhs='front@example.com', Description='front'", "info", "office@example.com")}, {},
             {held("info", "front@example.com", "front"), held("info", "office@example.com", "General enquiries", false),
              held("info", "sales-desk@example.com", "General enquiries"), count(8)}},
            {seq.apply(), {}},
        });
    }

    // A row added, Applied, then edited (its target too) with another one;
    // then one removed, Applied, and added again with the same key.
    void addedThenEditedRemovedThenAddedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Aliases"), QStringLiteral("add, edit, remove, add again"));
        seq.run({
            {add(seq, "desk", "desk@example.com", "new"), {}, {}, {listed("desk|desk@example.com|new")}},
            {seq.apply(), {insert("desk", "desk@example.com", "new")}, {}, {held("desk", "desk@example.com", "new")}},
            {inDialog(seq, "desk", "desk@example.com",
                      [&](AliasDlg *d) {
                          return QList<SectionSequence::Step>{{seq.typed(d->m_edAddress, "counter@example.com"), {}},
                                                              {seq.typed(d->m_edDesc, "moved"), {}},
                                                              {seq.press(d->m_btnOK), {}}};
                      }),
             {}},
            {set(seq, "tickets", "plugin Help desk tickets", description, "queue"), {}},
            {seq.apply(),
             {update("Rhs='counter@example.com', Description='moved'", "desk", "desk@example.com"),
              update("Description='queue'", "tickets", "|helpdesk")},
             {},
             {held("desk", "counter@example.com", "moved"), held("desk", "desk@example.com", "new", false),
              held("tickets", "|helpdesk", "queue"), listed("desk|counter@example.com|moved")}},
            {remove("info", "office@example.com"), {}, {}, {listed("info|office@example.com|General enquiries", false)}},
            {seq.apply(), {"delete from Alias" + where("info", "office@example.com")}, {},
             {held("info", "office@example.com", "General enquiries", false), held("info", "sales-desk@example.com", "General enquiries")}},
            {add(seq, "info", "office@example.com", "again"), {}, {}, {listed("info|office@example.com|again")}},
            {seq.apply(), {insert("info", "office@example.com", "again")}, {},
             {held("info", "office@example.com", "again"), count(9), SectionSequence::pending(false)}},
            {set(seq, "info", "office@example.com", description, "third"), {}},
            {seq.apply(), {update("Description='third'", "info", "office@example.com")}, {},
             {held("info", "office@example.com", "third")}},
        });
    }

    // Edits made twice before one Apply, a row removed and its key taken
    // again in the same Apply: the edits are replayed in the order they
    // were made, each finding its row by the key it has at that point.
    void twiceBeforeOneApply()
    {
        SectionSequence seq(s, QStringLiteral("Aliases"), QStringLiteral("twice before one Apply"));
        seq.run({
            {set(seq, "loop-a", "loop-b@example.com", address, "first@example.com"), {}},
            {set(seq, "loop-a", "first@example.com", address, "second@example.com"), {}, {},
             {listed("loop-a|second@example.com|Chain")}},
            {add(seq, "desk", "desk@example.com", "new"), {}},
            {set(seq, "desk", "desk@example.com", description, "newer"), {}},
            {remove("info", "office@example.com"), {}},
            {add(seq, "info", "office@example.com", "again"), {}, {}, {listed("info|office@example.com|again")}},
            {seq.apply(),
             {update("Rhs='first@example.com'", "loop-a", "loop-b@example.com"),
              update("Rhs='second@example.com'", "loop-a", "first@example.com"), insert("desk", "desk@example.com", "new"),
              update("Description='newer'", "desk", "desk@example.com"),
              "delete from Alias" + where("info", "office@example.com"), insert("info", "office@example.com", "again")},
             {},
             {held("loop-a", "second@example.com", "Chain"), held("desk", "desk@example.com", "newer"),
              held("info", "office@example.com", "again"), count(9), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // A target changed (a key column) and Applied while another change of
    // the same Apply is refused; then, without Reset, the moved row edited
    // again: it is found by its new key, the refused change goes first, and
    // nothing that ran is resent.
    void keyMovedThenRefusedThenEditedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Aliases"), QStringLiteral("key moved, rest refused, edited again"));
        seq.run({
            {set(seq, "loop-a", "loop-b@example.com", address, "south@example.com"), {}},
            {set(seq, "tickets", "plugin Help desk tickets", description, "north"), {}},
            {seq.refuseNext(QStringLiteral("^update Alias .*tickets"), 203), {}},
            {seq.apply(),
             {update("Rhs='south@example.com'", "loop-a", "loop-b@example.com"),
              update("Description='north'", "tickets", "|helpdesk")},
             {"Error: database table duplicate key"},
             {held("loop-a", "south@example.com", "Chain"), held("tickets", "|helpdesk", "Help desk"),
              listed("loop-a|south@example.com|Chain"), listed("tickets|plugin Help desk tickets|north"),
              SectionSequence::pending(true)}},
            {set(seq, "loop-a", "south@example.com", description, "moved"), {}},
            {seq.apply(),
             {update("Description='north'", "tickets", "|helpdesk"),
              update("Description='moved'", "loop-a", "south@example.com")},
             {},
             {held("loop-a", "south@example.com", "moved"), held("tickets", "|helpdesk", "north"), count(8),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // A row added and another edited, the edit refused after the insert
    // ran; Reset: the list shows the added row as the server holds it, and
    // an edit of it is an update, not a second insert.
    void insertRanThenRefusedThenReset()
    {
        SectionSequence seq(s, QStringLiteral("Aliases"), QStringLiteral("insert ran, rest refused, Reset"));
        seq.run({
            {add(seq, "desk", "desk@example.com", "new"), {}},
            {set(seq, "tickets", "plugin Help desk tickets", description, "north"), {}},
            {seq.refuseNext(QStringLiteral("^update Alias"), 203), {}},
            {seq.apply(), {insert("desk", "desk@example.com", "new"), update("Description='north'", "tickets", "|helpdesk")},
             {"Error: database table duplicate key"}, {held("desk", "desk@example.com", "new")}},
            {seq.reset(), {}, {},
             {listed("desk|desk@example.com|new"), listed("tickets|plugin Help desk tickets|Help desk"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {set(seq, "desk", "desk@example.com", address, "counter@example.com"), {}},
            {seq.apply(), {update("Rhs='counter@example.com'", "desk", "desk@example.com")}, {},
             {held("desk", "counter@example.com", "new"), count(9)}},
            {remove("desk", "counter@example.com"), {}},
            {seq.apply(), {"delete from Alias" + where("desk", "counter@example.com")}, {}, {count(8)}},
        });
    }

    // An Apply refused part-way, then Reset (and a refresh), then Apply: the
    // list shows what the server holds and nothing that ran is sent again.
    void refusedPartWayThenReset()
    {
        SectionSequence seq(s, QStringLiteral("Aliases"), QStringLiteral("refused part-way, Reset, Apply"));
        const QString ticketsUpdate = update("Description='north'", "tickets", "|helpdesk");
        const QString loopUpdate = update("Rhs='south@example.com'", "loop-a", "loop-b@example.com");
        seq.run({
            {set(seq, "tickets", "plugin Help desk tickets", description, "north"), {}},
            {set(seq, "loop-a", "loop-b@example.com", address, "south@example.com"), {}},
            {seq.refuseNext(QStringLiteral("^update Alias .*loop-a"), 203), {}},
            {seq.apply(), {ticketsUpdate, loopUpdate}, {"Error: database table duplicate key"},
             {held("tickets", "|helpdesk", "north"), held("loop-a", "loop-b@example.com", "Chain")}},
            {seq.reset(), {}, {},
             {listed("tickets|plugin Help desk tickets|north"), listed("loop-a|loop-b@example.com|Chain"),
              listed("loop-a|south@example.com|Chain", false), SectionSequence::pending(false)}},
            {SectionSequence::refresh(wnd), {}, {},
             {listed("tickets|plugin Help desk tickets|north"), listed("loop-a|loop-b@example.com|Chain"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {held("tickets", "|helpdesk", "north")}},
            // The refused change made again.
            {set(seq, "loop-a", "loop-b@example.com", address, "south@example.com"), {}},
            {seq.apply(), {loopUpdate}, {}, {held("loop-a", "south@example.com", "Chain"), held("tickets", "|helpdesk", "north")}},
        });
    }
};

VARDO_TEST_MAIN(TestAliasSequences)
} // namespace tst_aliassequences
#include "tst_aliassequences.moc"
