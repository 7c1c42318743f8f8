#pragma once

// The Clustering section built by the console's factory on the in-process
// stand-in server (the tree never shows it), its node dialog answered by
// the test, and what the server saw.

#include "ClusteringNodeListDlg.h"
#include "ClusteringNodeListWnd.h"
#include "ClusteringOptionsWnd.h"
#include "ClusteringWnd.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "WaitUntil.h"

#include <QDialog>

#include <functional>
#include <memory>

class ClusteringConsole : public SectionConsole
{
public:
    ClusteringConsole() : SectionConsole({"Cluster", "BackendServer"}, QStringLiteral("\\b(Cluster|BackendServer)\\b")) {}

    std::function<void(ClusteringNodeListDlg *)> nodeDialog;
    int nodeDialogs = 0;

    // The section built by the factory (the tree never shows it), both tabs
    // loaded.
    std::unique_ptr<ClusteringWnd> open()
    {
        if (!console->open())
            return nullptr;
        sim->clearStatements();
        std::unique_ptr<ClusteringWnd> wnd(
            qobject_cast<ClusteringWnd *>(console->window()->createWnd(4, console->window()->rightPane())));
        if (!wnd)
            return nullptr;
        wnd->show();
        ClusteringWnd *w = wnd.get();
        if (!waitUntil([w] { return w->optionsPage()->isInitialized() && w->nodesPage()->isInitialized(); }))
            return nullptr;
        return wnd;
    }

protected:
    void forgetAnswers() override
    {
        nodeDialog = nullptr;
        nodeDialogs = 0;
    }
    void answerModal(QDialog *dialog) override
    {
        if (auto *d = dynamic_cast<ClusteringNodeListDlg *>(dialog)) {
            ++nodeDialogs;
            if (nodeDialog)
                nodeDialog(d);
        }
    }
};
