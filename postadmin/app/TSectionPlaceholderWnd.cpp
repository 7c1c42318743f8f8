#include "TSectionPlaceholderWnd.h"

#include <QLabel>
#include <QLayout>

TSectionPlaceholderWnd::TSectionPlaceholderWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TSectionPlaceholderWnd")
{
    TSectionPlaceholderWndLayout = new QVBoxLayout(this);
    TSectionPlaceholderWndLayout->setObjectName(QStringLiteral("TSectionPlaceholderWndLayout"));
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    m_lblText->setWordWrap(true);
    m_lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TSectionPlaceholderWndLayout->addWidget(m_lblText);
    TSectionPlaceholderWndLayout->addStretch(1);
    languageChange();
}

void TSectionPlaceholderWnd::languageChange()
{
    m_lblText->setText(tr("This section is not available yet."));
}
