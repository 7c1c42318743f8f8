/*
 * Holds a single line edit, whose object name lets a test find it among the children.
 */
#include "TestSettingsForm.h"

#include <QLineEdit>
#include <QVBoxLayout>

TestSettingsForm::TestSettingsForm(QWidget *parent)
    : VForm(parent, "TestSettingsForm")
{
    auto *layout = new QVBoxLayout(this);
    m_edValue = new QLineEdit(this);
    m_edValue->setObjectName(QStringLiteral("m_edValue"));
    layout->addWidget(m_edValue);
}
