#include "FWindow.h"

#include "FLogView.h"
#include "UtKontainer.h"

#include <QVBoxLayout>

FWindow::FWindow(QWidget *parent, const char *name)
    : QWidget(parent)
{
    setObjectName(QLatin1String(name ? name : "FWindow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_listLog = new FLogView(this, "m_listLog");
    layout->addWidget(m_listLog);
    m_listLog->setVisible(kont()->loadBool(QLatin1String(utKontAdminHasLog)));
}

FWindow::~FWindow() = default;

void FWindow::init()
{
}
