#pragma once

#include "UtDebugView.h"

class QAction;
class UtDebugFile;
class UtDebugHTMLFile;

// The list of the program's own debug messages. It is a debug output that
// starts switched off; the central window switches it on when the program
// runs with debugging. Its context menu also switches the two debug files.
class FLogView : public UtDebugView
{
    Q_OBJECT

public:
    explicit FLogView(QWidget *parent = nullptr, const char *name = nullptr);
    ~FLogView() override;

    // Connects the two file devices as the settings "/LogView/toTextFile" and
    // "/LogView/toHtmlFile" say (both off by default) and adds their entries
    // to the context menu. The devices stay owned by the caller and must
    // outlive the list.
    void initFileDevices(UtDebugFile *textFile, UtDebugHTMLFile *htmlFile);

    QAction *textFileAction() const { return m_actTextFile; }
    QAction *htmlFileAction() const { return m_actHtmlFile; }

private:
    UtDebugFile *m_textFile = nullptr;
    UtDebugHTMLFile *m_htmlFile = nullptr;
    QAction *m_actTextFile = nullptr;
    QAction *m_actHtmlFile = nullptr;
};
