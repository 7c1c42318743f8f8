#pragma once

#include "UtDebugView.h"

class QAction;
class UtDebugFile;
class UtDebugHTMLFile;

// The list of the program's own debug messages. It is a debug output that
// starts switched off; the central window switches it on when the program
// runs with debugging. Its context menu also switches the two debug files
// and opens the list's options (its size limit).
class FLogView : public UtDebugView
{
    Q_OBJECT

public:
    explicit FLogView(QWidget *parent = nullptr, const char *name = nullptr);
    ~FLogView() override;

    static constexpr const char *TextFileKey = "/LogView/toTextFile";
    static constexpr const char *HtmlFileKey = "/LogView/toHtmlFile";
    static constexpr const char *BufferSizeKey = "/LogView/bufferSize";

    // Adds the entries of the two file devices and of the options before
    // "Clear", switches the devices as "/LogView/toTextFile" and
    // "/LogView/toHtmlFile" say (by default as they are) and takes the size
    // limit from "/LogView/bufferSize". The devices stay owned by the
    // caller and must outlive the list; either may be null.
    void initFileDevices(UtDebugFile *textFile, UtDebugHTMLFile *htmlFile);

    QAction *textFileAction() const { return m_actTextFile; }
    QAction *htmlFileAction() const { return m_actHtmlFile; }
    QAction *optionsAction() const { return m_actOptions; }

    void toTextFile(bool on);
    void toHtmlFile(bool on);

public slots:
    void slotToTextFile();
    void slotToHtmlFile();
    void slotOptions();

private:
    UtDebugFile *m_textFile = nullptr;
    UtDebugHTMLFile *m_htmlFile = nullptr;
    QAction *m_actTextFile = nullptr;
    QAction *m_actHtmlFile = nullptr;
    QAction *m_actOptions = nullptr;
};
