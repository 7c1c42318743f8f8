#pragma once

// A definitions section (time ranges or IP address groups) opened in the
// console on the in-process stand-in server with its sample data, the entry
// dialog answered by the test, and what the server saw.

#include "GDefinitionItem.h"
#include "GDlgIPs.h"
#include "GDlgTimeInt.h"
#include "GWndIPGroup.h"
#include "GWndTimeInt.h"
#include "MailWindow.h"
#include "ListLookup.h"
#include "SectionConsole.h"
#include "SectionSequence.h"
#include "WaitUntil.h"

#include <QDialog>

#include <functional>

class DefinitionsConsole : public SectionConsole
{
public:
    DefinitionsConsole() : SectionConsole({"IpAccessList", "TimeIntervals"}, QStringLiteral("\\b(IpAccessList|TimeIntervals)\\b")) {}

    // The entry dialogs: each may drive its dialog; without a handler it
    // is closed (rejected) at once.
    std::function<void(GDlgIPs *)> groupDialog;
    std::function<void(GDlgTimeInt *)> rangeDialog;
    int dialogs = 0;

    // The section (IP address groups 20, time ranges 19), loaded.
    template <class W>
    W *open(int id)
    {
        auto *window = qobject_cast<W *>(openSection(id));
        if (!window || !waitUntil([window] { return window->isInitialized(); }))
            return nullptr;
        sim->clearStatements();
        return window;
    }

    // The entry of a node whose first column reads `text`, or null.
    static GDefinitionItem *entry(GDefinitionItem *node, const QString &text)
    {
        for (int i = 0; node && i < node->childCount(); ++i)
            if (node->child(i)->text(0) == text)
                return static_cast<GDefinitionItem *>(node->child(i));
        return nullptr;
    }

    // One column of the stored row of the name whose `keyColumn` reads
    // `key`, "<none>" without such a row.
    SectionSequence::Check storedEntry(const QString &table, const QString &name, const QString &keyColumn,
                                       const QString &key, const QString &column, const QString &expected) const
    {
        return [this, table, name, keyColumn, key, column, expected] {
            const SimResult r = sim->rows(table);
            const auto at = [&r](const QString &c) {
                for (int i = 0; i < r.columns.size(); ++i)
                    if (r.columns.at(i).name == c)
                        return i;
                return -1;
            };
            const int k = at(keyColumn);
            const int c = at(column);
            QString value = QStringLiteral("<none>");
            for (const QVariantList &row : r.rows)
                if (row.value(0).toString() == name && row.value(k).toString() == key)
                    value = row.value(c).toString();
            return value == expected ? QString()
                                     : QStringLiteral("the server holds %1 \"%2\" for %3 %4, expected \"%5\"")
                                           .arg(column, value, name, key, expected);
        };
    }
    // The description the list shows for an entry of a node, "<none>"
    // without the entry.
    template <class W>
    static SectionSequence::Check listed(W *w, const QString &name, const QString &text, const QString &description)
    {
        return [w, name, text, description] {
            GDefinitionItem *item = entry(w->nodeOf(name), text);
            const QString value = item ? item->text(ListLookup::column(w->m_list, QStringLiteral("Description")))
                                       : QStringLiteral("<none>");
            return value == description ? QString()
                                        : QStringLiteral("the list shows \"%1\" for %2 %3, expected \"%4\"")
                                              .arg(value, name, text, description);
        };
    }
    template <class W>
    static SectionSequence::Check ticked(W *w, const QString &name, const QString &text, bool on)
    {
        return [w, name, text, on] {
            GDefinitionItem *item = entry(w->nodeOf(name), text);
            if (!item)
                return QStringLiteral("the list has no %1 %2").arg(name, text);
            return item->isOn() == on ? QString() : QStringLiteral("%1 %2 is %3").arg(name, text, on ? "unticked" : "ticked");
        };
    }
    template <class W>
    static SectionSequence::Action tick(W *w, const QString &name, const QString &text, bool on)
    {
        return SectionSequence::call(QStringLiteral("%1 %2 %3").arg(on ? "tick" : "untick", name, text), [w, name, text, on] {
            GDefinitionItem *item = entry(w->nodeOf(name), text);
            QVERIFY2(item, qPrintable(name + QLatin1Char(' ') + text));
            item->setOn(on);
        });
    }
    // Selects the entry (or the node, for an empty text; nothing, for an
    // empty name).
    template <class W>
    static void select(W *w, const QString &name, const QString &text)
    {
        w->m_list->clearSelection();
        if (name.isEmpty())
            return;
        GDefinitionItem *item = text.isEmpty() ? w->nodeOf(name) : entry(w->nodeOf(name), text);
        QVERIFY2(item, qPrintable(name + QLatin1Char(' ') + text));
        w->selectItem(item);
    }

    // The entry dialog of a tree, answered by `drive` through `handler`:
    // on the entry `text` of the group or range `name` (Edit), or Add with
    // it selected (nothing selected for an empty name).
    template <class W, class D>
    SectionSequence::Action entryDialog(W *w, bool add, const QString &name, const QString &text, const QString &what,
                                        std::function<void(D *)> DefinitionsConsole::*handler,
                                        std::function<void(D *)> drive)
    {
        return SectionSequence::call(what, [this, w, add, name, text, handler, drive] {
            select(w, name, text);
            this->*handler = drive;
            const int before = dialogs;
            (add ? w->m_btnAdd : w->m_btnEdit)->click();
            this->*handler = nullptr;
            QCOMPARE(dialogs, before + 1);
        });
    }

protected:
    void forgetAnswers() override
    {
        groupDialog = nullptr;
        rangeDialog = nullptr;
        dialogs = 0;
    }

    void answerModal(QDialog *dialog) override
    {
        ++dialogs;
        if (auto *d = qobject_cast<GDlgIPs *>(dialog); d && groupDialog)
            groupDialog(d);
        else if (auto *t = qobject_cast<GDlgTimeInt *>(dialog); t && rangeDialog)
            rangeDialog(t);
    }
};
