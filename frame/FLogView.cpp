/*
 * Ties the two debug file devices and the size limit to menu actions and stored settings.
 * toTextFile() and toHtmlFile() keep an action's mark and its device in step; the slots behind the
 * actions also save the choice, which initFileDevices() reads back.
 */
#include "FLogView.h"

#include "FDlgLogView.h"
#include "UtDebugFile.h"
#include "UtDebugHTMLFile.h"
#include "UtKontainer.h"

#include <QAction>
#include <QMenu>

FLogView::FLogView(QWidget *parent, const char *name)
    : UtDebugView(parent, name ? name : "FLogView")
{
}

FLogView::~FLogView()
{
    detachDevice();
}

void FLogView::initFileDevices(UtDebugFile *textFile, UtDebugHTMLFile *htmlFile)
{
    m_textFile = textFile;
    m_htmlFile = htmlFile;
    // The actions are made once. A later call only replaces the devices and applies the settings
    // again, so the menu gets no second set of entries.
    if (!m_actTextFile) {
        m_actTextFile = new QAction(tr("Logging to text file"), this);
        m_actTextFile->setCheckable(true);
        m_actTextFile->setData(1);
        connect(m_actTextFile, &QAction::triggered, this, &FLogView::slotToTextFile);
        m_actHtmlFile = new QAction(tr("Logging to HTML file"), this);
        m_actHtmlFile->setCheckable(true);
        m_actHtmlFile->setData(2);
        connect(m_actHtmlFile, &QAction::triggered, this, &FLogView::slotToHtmlFile);
        m_actOptions = new QAction(tr("Options..."), this);
        m_actOptions->setData(3);
        connect(m_actOptions, &QAction::triggered, this, &FLogView::slotOptions);
        if (QMenu *menu = contextMenu()) {
            QAction *before = clearAction();
            // Each entry goes directly before the same action, so they appear in the order of
            // these calls.
            menu->insertAction(before, m_actTextFile);
            menu->insertAction(before, m_actHtmlFile);
            menu->insertSeparator(before);
            menu->insertAction(before, m_actOptions);
            menu->insertSeparator(before);
        }
    }
    // Without a device the left side is false, so the null pointer is never asked for its default.
    toTextFile(m_textFile && kont()->loadBoolReg(QLatin1String(TextFileKey), m_textFile->debugEnabled()));
    toHtmlFile(m_htmlFile && kont()->loadBoolReg(QLatin1String(HtmlFileKey), m_htmlFile->debugEnabled()));
    // Trimmed at the next message.
    setSizeLimit(kont()->loadIntReg(QLatin1String(BufferSizeKey), 0));
}

void FLogView::toTextFile(bool on)
{
    // Null until initFileDevices() has run. setChecked() does not emit triggered, so the slot is
    // not entered again and nothing is saved here.
    if (m_actTextFile)
        m_actTextFile->setChecked(on);
    if (m_textFile)
        m_textFile->setDebugEnabled(on);
}

void FLogView::toHtmlFile(bool on)
{
    if (m_actHtmlFile)
        m_actHtmlFile->setChecked(on);
    if (m_htmlFile)
        m_htmlFile->setDebugEnabled(on);
}

void FLogView::slotToTextFile()
{
    // The action has toggled its mark already; without a device it stays off.
    const bool on = m_textFile && m_actTextFile->isChecked();
    kont()->saveReg(QLatin1String(TextFileKey), on);
    toTextFile(on);
}

void FLogView::slotToHtmlFile()
{
    const bool on = m_htmlFile && m_actHtmlFile->isChecked();
    kont()->saveReg(QLatin1String(HtmlFileKey), on);
    toHtmlFile(on);
}

void FLogView::slotOptions()
{
    FDlgLogView dialog(this);
    // A cancelled dialog leaves the limit and the list unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return;
    setSizeLimit(dialog.getBuffSize());
    clearToSize();
}
