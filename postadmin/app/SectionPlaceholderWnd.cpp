#include "SectionPlaceholderWnd.h"

#include "FGotoWindow.h"

SectionPlaceholderWnd::SectionPlaceholderWnd(QWidget *parent, const QString &standsFor)
    : TSectionPlaceholderWnd(parent, "SectionPlaceholderWnd"), m_standsFor(standsFor)
{
}

void SectionPlaceholderWnd::loadData(bool clearQueue)
{
    m_clearQueue = clearQueue;
    // Nothing to load: the page is complete at once, and go-to actions meant
    // for the section end here instead of waiting for a window that never
    // comes.
    dataLoaded();
    if (FGotoWindow *queue = FGotoWindow::s_instance)
        queue->finish(this);
}
