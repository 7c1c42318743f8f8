#pragma once

// Steps and checks for the sequences of a status list (fax calls, Xsan
// cluster): refreshes by the button, the popup and the timer, the
// auto-refresh choice, and what the list and the server's log show after
// each step. A status list sends selects only, so the steps' "reached"
// stay empty; `sent` checks the selects instead.

#include "SectionSequence.h"
#include "StatusConsole.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using StatusPage = StatusFormList<TStatusFormList>;

class StatusSequence
{
public:
    explicit StatusSequence(StatusConsole &console) : m_console(console), m_seen(std::make_shared<qsizetype>(0)) {}

    // From now on `sent` counts.
    void mark() { *m_seen = m_console.sent().size(); }

    // The statements of the section sent since the check before.
    SectionSequence::Check sent(const QStringList &expected) const
    {
        return [this, expected] {
            const QStringList all = m_console.sent();
            const QStringList since = all.mid(*m_seen);
            *m_seen = all.size();
            return since == expected ? QString()
                                     : QStringLiteral("sent [%1], expected [%2]")
                                           .arg(since.join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
        };
    }

    // The list's Refresh button pressed; with `wait` until the rows are in.
    static SectionSequence::Action refresh(StatusPage *list, bool wait = true)
    {
        return SectionSequence::call(QStringLiteral("press Refresh"), [list, wait] {
            QTest::mouseClick(list->m_btnRefresh, Qt::LeftButton);
            if (wait)
                QVERIFY2(StatusConsole::loaded(list), "the list did not load");
        });
    }
    // The popup's "Refresh" entry.
    static SectionSequence::Action popupRefresh(StatusPage *list)
    {
        return SectionSequence::call(QStringLiteral("the popup's Refresh"),
                                     [list] { list->statusAction(StatusPage::PopupRefresh)->trigger(); });
    }
    // The auto-refresh timer runs out.
    static SectionSequence::Action tick(StatusPage *list, bool wait = true)
    {
        return SectionSequence::call(QStringLiteral("the timer runs out"), [list, wait] {
            list->autoRefreshTick();
            if (wait)
                QVERIFY2(StatusConsole::loaded(list), "the list did not load");
        });
    }
    static SectionSequence::Action choose(StatusPage *list, int entry)
    {
        return SectionSequence::call(QStringLiteral("choose auto refresh %1").arg(entry), [list, entry] {
            QAction *action = list->statusAction(entry);
            QVERIFY(action);
            action->trigger();
        });
    }
    static SectionSequence::Action loaded(StatusPage *list)
    {
        return SectionSequence::call(QStringLiteral("the load ends"),
                                     [list] { QVERIFY2(StatusConsole::loaded(list), "the list did not load"); });
    }
    // The next load of `procedure` answers after `ms` milliseconds.
    SectionSequence::Action delayNext(const QString &procedure, int ms) const
    {
        return SectionSequence::call(QStringLiteral("the server answers %1 late").arg(procedure),
                                     [this, procedure, ms] { m_console.sim->delayOn(procedure, ms, 1); });
    }
    // Waits until a load of `procedure` sent since the last check has
    // reached the server: a window left before its request went out sends
    // nothing, so a step that leaves the window waits for this first.
    SectionSequence::Action arrived(const QString &procedure) const
    {
        return SectionSequence::call(QStringLiteral("%1 reaches the server").arg(procedure), [this, procedure] {
            const auto arrived = [this, procedure] {
                const QStringList since = m_console.sent().mid(*m_seen);
                return std::any_of(since.cbegin(), since.cend(),
                                   [&procedure](const QString &s) { return s.contains(procedure); });
            };
            QVERIFY2(waitUntil(arrived), "the request did not reach the server");
        });
    }
    SectionSequence::Action failNext(const QString &procedure, int code) const
    {
        return SectionSequence::call(QStringLiteral("the server refuses %1").arg(procedure),
                                     [this, procedure, code] { m_console.sim->failOn(procedure, code, 0, 1); });
    }

    // The texts of one column, in list order.
    static SectionSequence::Check column(StatusPage *list, int column, const QStringList &expected)
    {
        return [list, column, expected] {
            QStringList texts;
            for (int i = 0; i < list->m_list->topLevelItemCount(); ++i)
                texts << list->m_list->topLevelItem(i)->text(column);
            return texts == expected ? QString()
                                     : QStringLiteral("the list shows [%1], expected [%2]")
                                           .arg(texts.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
        };
    }
    // The texts of one column of the selected rows.
    static SectionSequence::Check selected(StatusPage *list, int column, const QStringList &expected)
    {
        return [list, column, expected] {
            QStringList texts;
            for (const QTreeWidgetItem *item : list->m_list->selectedItems())
                texts << item->text(column);
            return texts == expected ? QString()
                                     : QStringLiteral("selected [%1], expected [%2]")
                                           .arg(texts.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
        };
    }
    // Whether Refresh is offered (no load under way).
    static SectionSequence::Check idle(StatusPage *list, bool expected)
    {
        return [list, expected] {
            const bool is = !list->isRefreshing() && list->m_btnRefresh->isEnabled()
                            && list->statusAction(StatusPage::PopupRefresh)->isEnabled();
            return is == expected ? QString()
                                  : is ? QStringLiteral("no load is under way")
                                       : QStringLiteral("a load is under way or Refresh is off");
        };
    }
    // The timer's period, or -1 for a timer that stands still.
    static SectionSequence::Check timer(StatusPage *list, int expected)
    {
        return [list, expected] {
            const QTimer *t = list->refreshTimer();
            const int is = t && t->isActive() ? t->interval() : -1;
            return is == expected ? QString() : QStringLiteral("the timer runs at %1, expected %2").arg(is).arg(expected);
        };
    }
    // The auto-refresh entry stored for the list.
    static SectionSequence::Check stored(const QString &list, int expected)
    {
        return [list, expected] {
            const int is = StatusConsole::storedChoice(list).toInt();
            return is == expected ? QString() : QStringLiteral("stored %1, expected %2").arg(is).arg(expected);
        };
    }

private:
    StatusConsole &m_console;
    std::shared_ptr<qsizetype> m_seen;
};
