#pragma once

// The Message Queue section opened in the console on the in-process
// stand-in server with its sample queue, the pattern dialog answered by the
// test, and what the server saw.

#include "MailQueueWnd.h"
#include "MailWindow.h"
#include "MessageQueueRemoveDlg.h"
#include "MessageQueueWnd.h"
#include "SectionConsole.h"
#include "UtKontainer.h"
#include "VListView.h"
#include "WaitUntil.h"

#include <QStringList>

#include <functional>

class QueueConsole : public SectionConsole
{
public:
    QueueConsole()
        : SectionConsole({"StatusQueue", "StatusDelivery"},
                         QStringLiteral("\\b(show_queue|show_delivery|QueueRemoveID|QueueRemovePattern|"
                                        "QueueRejuvenate|run_queue)\\b"))
    {
    }

    // The pattern dialog's handler; without one it is rejected at once.
    std::function<void(MessageQueueRemoveDlg *)> patternDialog;
    int patternDialogs = 0;

    void init()
    {
        for (const char *list : {"mailqueue", "deliverytask"})
            kont()->removeReg(QStringLiteral("/Autorefresh/") + QLatin1String(list));
        SectionConsole::init();
    }

    static bool loaded(StatusFormList<TMailQueueWnd> *list)
    {
        return waitUntil([list] { return !list->isRefreshing() && list->isEnabled() && !list->m_list->isFilling(); });
    }

    MessageQueueWnd *open(bool readOnly = false)
    {
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<MessageQueueWnd *>(console->openSection(28));
        return wnd && loaded(wnd->queuePage()) ? wnd : nullptr;
    }

    // The queue's ids on the server, in table order.
    QStringList ids() const
    {
        QStringList out;
        for (const QVariantList &row : sim->engine().rows(QStringLiteral("StatusQueue")).rows)
            out << row.value(0).toString();
        return out;
    }
    QString nexttry(const QString &id) const
    {
        for (const QVariantList &row : sim->engine().rows(QStringLiteral("StatusQueue")).rows)
            if (row.value(0).toString() == id)
                return row.value(2).toString();
        return {};
    }

protected:
    void forgetAnswers() override
    {
        patternDialog = nullptr;
        patternDialogs = 0;
    }
    void answerModal(QDialog *dialog) override
    {
        if (auto *d = dynamic_cast<MessageQueueRemoveDlg *>(dialog)) {
            ++patternDialogs;
            if (patternDialog)
                patternDialog(d);
        }
    }
};
