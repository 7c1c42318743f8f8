#pragma once

#include "TVFormTab.h"
#include "VFormTab.h"

class InternetConnGeneralWnd;
class InternetConnPriorityWnd;

// The Internet Connection section: online or offline with the dial-up line,
// and the sending of high-priority messages, on two tabs, each loaded when
// first shown.
class InternetConnWnd : public VFormTab<TVFormTab>
{
    Q_OBJECT

public:
    explicit InternetConnWnd(QWidget *parent);
    ~InternetConnWnd() override;

    InternetConnGeneralWnd *generalPage() const { return m_general; }
    InternetConnPriorityWnd *priorityPage() const { return m_priority; }

private:
    InternetConnGeneralWnd *m_general;
    InternetConnPriorityWnd *m_priority;
};
