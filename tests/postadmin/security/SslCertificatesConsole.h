#pragma once

// The SSL certificates section opened in the console on the in-process
// stand-in server with its sample store, the dialog seam answered by the
// test (boxes, modal dialogs, file dialogs and the password prompt), and
// what the server saw.

#include "MailWindow.h"
#include "SectionConsole.h"
#include "SslCertificatesNewDlg.h"
#include "SslCertificatesShowDlg.h"
#include "SslCertificatesViewDlg.h"
#include "SslCertificatesWnd.h"
#include "WaitUntil.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class SslCertificatesConsole : public SectionConsole
{
public:
    SslCertificatesConsole()
        : SectionConsole({}, QStringLiteral("\\b(CertificateList|CreateCertificate|CreateCertificateReq|"
                                            "DelCertificate|ImportCertificate|ImportNewCertificate|"
                                            "ImportPasswordCertificate|ExportReqCert|ExportKey|"
                                            "SelectCertificate)\\b"))
    {
    }

    // Answers of the open-file and save-file dialogs, in order (an empty
    // text cancels); the password prompt's answer (null cancels).
    QStringList openFiles;
    QStringList saveFiles;
    QStringList passwords;
    // The modal dialogs: the handler may drive and accept them.
    std::function<void(SslCertificatesNewDlg *)> newDialog;
    std::function<void(SslCertificatesShowDlg *)> showDialog;
    std::function<void(SslCertificatesViewDlg *)> viewDialog;
    int modals = 0;

    void init()
    {
        SectionConsole::init();
        auto boxes = seam->answer;
        seam->answer = [this, boxes](const UtDialogRequest &r) {
            UtDialogAnswer a;
            QStringList *queue = r.kind == UtDialogRequest::OpenFile ? &openFiles
                                 : r.kind == UtDialogRequest::SaveFile ? &saveFiles
                                 : r.kind == UtDialogRequest::Text ? &passwords
                                                                   : nullptr;
            if (!queue)
                return boxes(r);
            const QString text = queue->isEmpty() ? QString() : queue->takeFirst();
            a.accepted = r.kind == UtDialogRequest::Text ? !text.isNull() : !text.isEmpty();
            a.text = text;
            return a;
        };
    }

    // The section with its list loaded.
    SslCertificatesWnd *openList(bool readOnly = false)
    {
        auto *wnd = qobject_cast<SslCertificatesWnd *>(openSection(11, readOnly));
        if (!wnd || !waitUntil([wnd] { return wnd->isInitialized() && wnd->m_list->topLevelItemCount() > 0; }))
            return nullptr;
        return wnd;
    }

protected:
    void forgetAnswers() override
    {
        openFiles.clear();
        saveFiles.clear();
        passwords.clear();
        newDialog = nullptr;
        showDialog = nullptr;
        viewDialog = nullptr;
        modals = 0;
    }

    void answerModal(QDialog *dialog) override
    {
        ++modals;
        if (auto *d = dynamic_cast<SslCertificatesNewDlg *>(dialog)) {
            if (newDialog)
                newDialog(d);
        } else if (auto *d = dynamic_cast<SslCertificatesShowDlg *>(dialog)) {
            if (showDialog)
                showDialog(d);
        } else if (auto *d = dynamic_cast<SslCertificatesViewDlg *>(dialog)) {
            if (viewDialog)
                viewDialog(d);
        }
    }
};
