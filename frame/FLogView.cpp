#include "FLogView.h"

#include "UtDebugFile.h"
#include "UtDebugHTMLFile.h"
#include "UtKontainer.h"

#include <QAction>
#include <QMenu>

namespace {
const char toTextFileKey[] = "/LogView/toTextFile";
const char toHtmlFileKey[] = "/LogView/toHtmlFile";
} // namespace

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
    const bool toText = kont()->loadBoolReg(QLatin1String(toTextFileKey), false);
    const bool toHtml = kont()->loadBoolReg(QLatin1String(toHtmlFileKey), false);
    if (m_textFile)
        m_textFile->setDebugEnabled(toText);
    if (m_htmlFile)
        m_htmlFile->setDebugEnabled(toHtml);

    if (m_actTextFile)
        return;
    QMenu *menu = contextMenu();
    m_actTextFile = new QAction(tr("Log to Text File"), this);
    m_actTextFile->setCheckable(true);
    m_actTextFile->setChecked(toText);
    m_actTextFile->setEnabled(m_textFile != nullptr);
    connect(m_actTextFile, &QAction::toggled, this, [this](bool on) {
        if (m_textFile)
            m_textFile->setDebugEnabled(on);
        kont()->saveReg(QLatin1String(toTextFileKey), on);
    });
    m_actHtmlFile = new QAction(tr("Log to HTML File"), this);
    m_actHtmlFile->setCheckable(true);
    m_actHtmlFile->setChecked(toHtml);
    m_actHtmlFile->setEnabled(m_htmlFile != nullptr);
    connect(m_actHtmlFile, &QAction::toggled, this, [this](bool on) {
        if (m_htmlFile)
            m_htmlFile->setDebugEnabled(on);
        kont()->saveReg(QLatin1String(toHtmlFileKey), on);
    });
    if (menu) {
        QAction *before = clearAction();
        menu->insertAction(before, m_actTextFile);
        menu->insertAction(before, m_actHtmlFile);
        menu->insertSeparator(before);
    }
}
