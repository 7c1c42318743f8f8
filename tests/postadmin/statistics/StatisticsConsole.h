#pragma once

// The Statistics section opened in the console on the in-process stand-in
// server with its sample data: popups and file dialogs answered by the
// test, and what the server saw.

#include "MailWindow.h"
#include "SectionConsole.h"
#include "StatisticTextBrowser.h"
#include "StatisticWnd.h"
#include "UtKontainer.h"
#include "WaitUntil.h"

#include <QAbstractTextDocumentLayout>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>

class StatisticsConsole : public SectionConsole
{
public:
    StatisticsConsole() : SectionConsole({"Stats", "SpamFilter"}, QStringLiteral("\\b(Stats|Info|SpamFilter)\\b")) {}

    // The popup's answer: the entry to choose (null: none).
    std::function<QAction *(QMenu *)> popupChoice;
    QStringList popupEntries;
    // The file chosen in the save dialog (empty: cancelled), and the folder
    // the dialog was opened in.
    QString saveName;
    QString saveDialogStart;
    QString saveDialogFilter;

    // Before each test: the sample rows, no stored statistics settings and
    // the answers above.
    void initSection()
    {
        init();
        kont()->removeReg(QStringLiteral("/Statistics"));
        const auto fallback = seam->answer;
        seam->answer = [this, fallback](const UtDialogRequest &r) {
            UtDialogAnswer a;
            if (r.kind == UtDialogRequest::Popup) {
                popupEntries.clear();
                for (QAction *action : r.menu->actions())
                    popupEntries << action->text();
                a.action = popupChoice ? popupChoice(r.menu) : nullptr;
                return a;
            }
            if (r.kind == UtDialogRequest::SaveFile) {
                saveDialogStart = r.value;
                saveDialogFilter = r.filter;
                a.accepted = !saveName.isEmpty();
                a.text = saveName;
                return a;
            }
            return fallback(r);
        };
    }

    // The section, before its load ended; the start-up's statements forgotten.
    StatisticWnd *openSection()
    {
        if (!console->open())
            return nullptr;
        sim->clearStatements();
        return qobject_cast<StatisticWnd *>(console->openSection(31));
    }

    // The section with its report shown.
    StatisticWnd *openLoaded()
    {
        StatisticWnd *wnd = openSection();
        if (!wnd || !waitUntil([wnd] { return wnd->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    // The stored value of a "/Statistics/..." key, read back from the file.
    static QVariant stored(const QString &key)
    {
        kont()->syncSettings();
        QSettings ini(kont()->settingsFile(), QSettings::IniFormat);
        return ini.value(kont()->storeKey(QStringLiteral("/Statistics/") + key));
    }

    // Where the title link of a section is in the browser's viewport.
    static QRect titleRect(StatisticTextBrowser *browser, int section)
    {
        const QString anchor = QStringLiteral("b") + QString::number(section);
        QTextDocument *doc = browser->document();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.isValid() && f.charFormat().anchorNames().contains(anchor)) {
                    QTextCursor cursor(doc);
                    cursor.setPosition(f.position() + 1);
                    return browser->cursorRect(cursor);
                }
            }
        }
        return {};
    }

    // Clicks a section's title as the user does.
    static bool clickTitle(StatisticTextBrowser *browser, int section)
    {
        const QString anchor = QStringLiteral("b") + QString::number(section);
        browser->scrollToAnchor(anchor);
        const QRect r = titleRect(browser, section);
        if (!r.isValid())
            return false;
        const QPoint at = r.center() + QPoint(2, 0);
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
        return true;
    }

    // The section titles in the order the page shows them.
    static QList<int> shownTitles(StatisticTextBrowser *browser)
    {
        QList<int> sections;
        QTextDocument *doc = browser->document();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                for (const QString &name : it.fragment().charFormat().anchorNames())
                    if (name.startsWith(u'b'))
                        sections << name.mid(1).toInt();
        sections.erase(std::unique(sections.begin(), sections.end()), sections.end());
        return sections;
    }

    // The popup entry carrying a section number, also in the submenus.
    static QAction *sectionEntry(QMenu *menu, int section)
    {
        for (QAction *a : menu->actions()) {
            if (a->menu()) {
                if (QAction *found = sectionEntry(a->menu(), section))
                    return found;
            } else if (a->data().isValid() && a->data().toInt() == section) {
                return a;
            }
        }
        return nullptr;
    }

protected:
    void forgetAnswers() override
    {
        sim->resetInfo();
        popupChoice = nullptr;
        popupEntries.clear();
        saveName.clear();
        saveDialogStart.clear();
        saveDialogFilter.clear();
    }
};
